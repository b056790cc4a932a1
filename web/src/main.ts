// The page: shows its form at once (the static HTML carries the defaults),
// compiles the engine once, keeps one instance of it on the page for quick
// questions (reading numbers, checking input, summaries) and starts the
// workers that search; reads the address, shows the views and keeps the
// address in step with them.
import type { Engine } from "./engine";
import { readAddress, writeAddress, type AddressState, type View } from "./address";
import { fieldDefaults } from "./defaults";
import { JobRouter } from "./jobs";
import { loadEngine } from "./engine-loader";
import { BrowserWorkerSet } from "./workers";
import { SolveView } from "./solve-view";
import { TargetsView } from "./targets-view";
import { byId } from "./dom";
import type { WorkerSet } from "./protocol";
import { buildFile, siteBuild } from "./build-files";
import { watchUpdates } from "./updates";
import { solveTypedEarly, targetsTypedEarly } from "./early-input";

// Compiled as it downloads, which also lets the browser keep the compiled
// (and optimised) code for the next visit; a host that serves the file as
// another type than application/wasm gets the plain compile.
async function compileEngine(): Promise<WebAssembly.Module> {
  const response = await fetch(buildFile("./numerast-engine.wasm"));
  const type = response.headers.get("content-type")?.split(";")[0].trim();
  if (type === "application/wasm" && typeof WebAssembly.compileStreaming === "function") {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

function workerCount(): number {
  return Math.max(1, Math.min(8, navigator.hardwareConcurrency || 2));
}

interface Views {
  solve: SolveView;
  targets: TargetsView;
  current(): View;
  show(view: View, focus?: boolean): void;
}

// Both views, on the fields of the address (or what was typed before the
// engine came); the address follows the view on show.
function makeViews(engine: Engine, module: WebAssembly.Module, address: AddressState): Views {
  const router = new JobRouter();
  const solveWorkers = new BrowserWorkerSet(workerCount(), module, router.dispatch);
  // The Targets view's workers are started when it is first shown, so that
  // a first table does not wait for them.
  let tableWorkers: WorkerSet | null = null;
  const targetsWorkers = () =>
    (tableWorkers ??= new BrowserWorkerSet(workerCount(), module, router.dispatch));
  let view: View = address.view;
  let built = false; // the views fill their fields while they are made
  const updateAddress = () => {
    if (!built) return;
    const fields = view === "solve" ? views.solve.fields() : views.targets.fields();
    history.replaceState(null, "", writeAddress(view, fields) + location.hash);
  };
  const solve = new SolveView(engine, solveWorkers, router, solveTypedEarly(address.solve), updateAddress);
  const targets = new TargetsView(
    engine,
    targetsWorkers,
    router,
    targetsTypedEarly(address.targets),
    updateAddress,
    (fields, note) => {
      solve.openTarget(fields, note);
      views.show("solve");
      solve.focusList();
    },
  );
  const tabs = makeTabs((next, focus) => views.show(next, focus));
  const views: Views = {
    solve,
    targets,
    current: () => view,
    show(next, focus = false) {
      view = next;
      if (next === "targets") targetsWorkers();
      tabs.select(next, focus);
      updateAddress();
    },
  };
  built = true;
  return views;
}

// The two tabs: a click or the arrow keys (Left, Right, Home, End) switch.
function makeTabs(picked: (view: View, focus: boolean) => void) {
  const names = ["solve", "targets"] as const;
  const tabs: Record<View, HTMLButtonElement> = {
    solve: byId<HTMLButtonElement>("tab-solve"),
    targets: byId<HTMLButtonElement>("tab-targets"),
  };
  for (const name of names) {
    tabs[name].addEventListener("click", () => picked(name, false));
    tabs[name].addEventListener("keydown", (event) => {
      if (["ArrowLeft", "ArrowRight", "Home", "End"].includes(event.key)) {
        event.preventDefault();
        picked(name === "solve" ? "targets" : "solve", true);
      }
    });
  }
  return {
    select(next: View, focus: boolean) {
      for (const name of names) {
        const selected = name === next;
        tabs[name].setAttribute("aria-selected", String(selected));
        tabs[name].tabIndex = selected ? 0 : -1;
        byId(name).hidden = !selected;
      }
      if (focus) tabs[next].focus();
    },
  };
}

// What the address asks: its refused values beside their fields, and its run.
function followAddress(views: Views, address: AddressState): void {
  const view = views.current();
  for (const problem of address.problems) {
    if (problem.field === "view") byId("solve-status").textContent = problem.reason;
    else if (view === "solve")
      views.solve.refuse(problem.field as Parameters<SolveView["refuse"]>[0], problem.reason);
    else views.targets.refuse(problem.field as Parameters<TargetsView["refuse"]>[0], problem.reason);
  }
  if (address.run) {
    if (view === "solve") views.solve.click();
    else views.targets.click();
  } else if (view === "solve" && document.activeElement === document.body) {
    byId("digits").focus();
  }
}

// For the end-to-end tests and the benchmark.
function exposeForTests(engine: Engine, views: Views): void {
  (window as unknown as { numerast: object }).numerast = {
    engineVersion: engine.version(),
    build: siteBuild,
    defaults: engine.defaults(),
    tableTsv: () => views.targets.rowsText("tsv"),
    tableJson: () => views.targets.rowsText("json"),
    tableCsv: () => views.targets.csv(),
    tableRows: () => views.targets.rowCount(),
    solving: () => views.solve.running,
    solveSaved: (format: "lines" | "tsv") => views.solve.savedText(format),
  };
}

async function start(): Promise<void> {
  const module = await compileEngine();
  const engine: Engine = await loadEngine({ wasmModule: module });
  const address = readAddress(location.search, fieldDefaults(engine), engine);
  const views = makeViews(engine, module, address);
  views.show(address.view);
  views.solve.ready();
  views.targets.ready();
  followAddress(views, address);
  exposeForTests(engine, views);
  document.documentElement.dataset.ready = "true";
  performance.mark("page-ready");
}

watchUpdates();
start().catch((error) => {
  byId("solve-status").textContent = `The page could not start: ${String(error)}`;
});
