// The page: compiles the engine once, keeps one instance of it on the page
// for quick questions (reading numbers, checking input, summaries) and
// starts the workers that search; reads the address, shows the views and
// keeps the address in step with them.
import type { Engine } from "./engine";
import { readAddress, writeAddress, type View, type SolveFields, type TargetsFields } from "./address";
import { fieldDefaults } from "./defaults";
import { JobRouter } from "./jobs";
import { loadEngine } from "./engine-loader";
import { BrowserWorkerSet } from "./workers";
import { SolveView } from "./solve-view";
import { TargetsView } from "./targets-view";
import { byId } from "./dom";
import type { WorkerSet } from "./protocol";

// Compiled as it downloads, which also lets the browser keep the compiled
// (and optimised) code for the next visit; a host that serves the file as
// another type than application/wasm gets the plain compile.
async function compileEngine(): Promise<WebAssembly.Module> {
  const response = await fetch(new URL("./numerast-engine.wasm", import.meta.url));
  const type = response.headers.get("content-type")?.split(";")[0].trim();
  if (type === "application/wasm" && typeof WebAssembly.compileStreaming === "function") {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

function workerCount(): number {
  return Math.max(1, Math.min(8, navigator.hardwareConcurrency || 2));
}

async function start(): Promise<void> {
  const module = await compileEngine();
  const engine: Engine = await loadEngine({ wasmModule: module });
  const router = new JobRouter();
  const solveWorkers = new BrowserWorkerSet(workerCount(), module, router.dispatch);
  let tableWorkers: WorkerSet | null = null;
  const targetsWorkers = () =>
    (tableWorkers ??= new BrowserWorkerSet(workerCount(), module, router.dispatch));

  const address = readAddress(location.search, fieldDefaults(engine), engine);
  let view: View = address.view;
  let built = false; // the views fill their fields while they are made
  const updateAddress = () => {
    if (!built) return;
    const fields = view === "solve" ? solve.fields() : targets.fields();
    history.replaceState(null, "", writeAddress(view, fields) + location.hash);
  };
  const solve = new SolveView(engine, solveWorkers, router, address.solve, updateAddress);
  const targets = new TargetsView(
    engine,
    targetsWorkers,
    router,
    address.targets,
    updateAddress,
    (fields, note) => {
      solve.openTarget(fields, note);
      show("solve");
    },
  );

  built = true;
  const tabs: Record<View, HTMLButtonElement> = {
    solve: byId<HTMLButtonElement>("tab-solve"),
    targets: byId<HTMLButtonElement>("tab-targets"),
  };
  const show = (next: View, focus = false) => {
    view = next;
    for (const name of ["solve", "targets"] as const) {
      const selected = name === next;
      tabs[name].setAttribute("aria-selected", String(selected));
      tabs[name].tabIndex = selected ? 0 : -1;
      byId(name).hidden = !selected;
    }
    if (focus) tabs[next].focus();
    updateAddress();
  };
  for (const name of ["solve", "targets"] as const) {
    tabs[name].addEventListener("click", () => show(name));
    tabs[name].addEventListener("keydown", (event) => {
      if (
        event.key === "ArrowLeft" ||
        event.key === "ArrowRight" ||
        event.key === "Home" ||
        event.key === "End"
      ) {
        event.preventDefault();
        show(name === "solve" ? "targets" : "solve", true);
      }
    });
  }

  show(view);
  for (const problem of address.problems) {
    if (problem.field === "view") continue;
    if (view === "solve") solve.refuse(problem.field as keyof SolveFields, problem.reason);
    else targets.refuse(problem.field as keyof TargetsFields, problem.reason);
  }
  const viewProblem = address.problems.find((p) => p.field === "view");
  if (viewProblem) byId("solve-status").textContent = viewProblem.reason;
  if (address.run) {
    if (view === "solve") solve.click();
    else targets.click();
  } else if (view === "solve") {
    byId("digits").focus();
  }
  document.documentElement.dataset.ready = "true";
  performance.mark("page-ready");
  // For the end-to-end tests and the benchmark.
  (window as unknown as { numerast: object }).numerast = {
    engineVersion: engine.version(),
    tableTsv: () => targets.rowsText("tsv"),
    tableJson: () => targets.rowsText("json"),
    tableCsv: () => targets.csv(),
    solving: () => solve.running,
  };
}

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("./sw.js").catch(() => {
    // Without it the page works as well, only not offline.
  });
}

start().catch((error) => {
  byId("solve-status").textContent = `The page could not start: ${String(error)}`;
});
