// The Solve view: the window's form and behaviour. Digit count, target and
// digits as typed (the count and the target read as the window reads them),
// "Full list", "Run"/"Stop", the bars (digit splits above, signs below), the
// lines in the run's order as they are found, copying, and a status line.
import type { Engine, SolveSettings } from "./engine";
import type { SolveFields } from "./address";
import type { JobRouter } from "./jobs";
import type { WorkerSet } from "./protocol";
import { SolveRun } from "./solve-run";
import { linesStatus, formatCount } from "./table-data";
import { VirtualList } from "./virtual-list";
import { byId, copyText, showReason } from "./dom";

export class SolveView {
  private readonly count = byId<HTMLInputElement>("count");
  private readonly target = byId<HTMLInputElement>("target");
  private readonly digits = byId<HTMLInputElement>("digits");
  private readonly fullList = byId<HTMLInputElement>("full-list");
  private readonly runButton = byId<HTMLButtonElement>("run");
  private readonly splitBar = byId<HTMLProgressElement>("split-bar");
  private readonly signsBar = byId<HTMLProgressElement>("signs-bar");
  private readonly status = byId("solve-status");
  private readonly note = byId("from-targets");
  private readonly list: VirtualList;
  private lines: string[] = [];
  private run: SolveRun | null = null;
  private started = 0;
  private statusShown = 0;
  // The window's settings as its handlers keep them.
  private digitCount: number;
  private targetValue: number;
  // The window's rules: every sign, the leading minus, hits within the tolerance.
  private readonly rules: Pick<SolveSettings, "exact" | "leadingMinus" | "signs">;

  constructor(
    private readonly engine: Engine,
    private readonly workers: WorkerSet,
    private readonly router: JobRouter,
    fields: SolveFields,
    private readonly changed: () => void,
  ) {
    this.list = new VirtualList(byId("results"), {
      rowHeight: rowHeight(),
      idPrefix: "line",
      rowRole: "option",
      multiple: true,
      render: (index, row) => {
        row.textContent = this.lines[index];
      },
    });
    const defaults = engine.defaults();
    this.rules = { exact: false, leadingMinus: true, signs: defaults.signs };
    this.digitCount = defaults.digitCount;
    this.targetValue = 0;
    this.setFields(fields);
    this.count.addEventListener("input", () => this.countChanged());
    this.count.addEventListener("keydown", (event) => {
      if (event.key === "ArrowUp" || event.key === "ArrowDown") {
        event.preventDefault();
        this.step(event.key === "ArrowUp" ? 1 : -1);
      }
    });
    byId("count-up").addEventListener("click", () => this.step(1));
    byId("count-down").addEventListener("click", () => this.step(-1));
    this.target.addEventListener("input", () => this.targetChanged());
    this.digits.addEventListener("input", () => {
      showReason(this.digits, "digits-reason", null);
      this.changed();
    });
    this.fullList.addEventListener("change", () => this.changed());
    // A note from the Targets view is about the fields as it filled them.
    for (const input of [this.count, this.target, this.digits, this.fullList]) {
      input.addEventListener("input", () => (this.note.hidden = true));
    }
    byId("solve-form").addEventListener("submit", (event) => {
      event.preventDefault();
      this.click();
    });
    byId("copy").addEventListener("click", () => void this.copy(false));
    byId("copy-all").addEventListener("click", () => void this.copy(true));
    this.list.host.addEventListener("copy", (event) => {
      event.preventDefault();
      event.clipboardData?.setData("text/plain", this.text(false));
    });
    this.list.host.addEventListener("keydown", (event) => {
      if ((event.ctrlKey || event.metaKey) && event.key === "c") {
        event.preventDefault();
        void this.copy(false);
      }
    });
  }

  fields(): SolveFields {
    return {
      count: this.count.value,
      target: this.target.value,
      digits: this.digits.value,
      fullList: this.fullList.checked,
    };
  }

  // Puts values into the fields as if typed, in the window's order of handling.
  setFields(fields: SolveFields): void {
    this.digits.value = fields.digits;
    this.count.value = fields.count;
    this.countChanged();
    this.target.value = fields.target;
    this.targetChanged();
    this.fullList.checked = fields.fullList;
    for (const [input, id] of [
      [this.count, "count-reason"],
      [this.digits, "digits-reason"],
    ] as const) {
      showReason(input, id, null);
    }
  }

  refuse(field: keyof SolveFields, reason: string): void {
    if (field === "count") showReason(this.count, "count-reason", reason);
    else if (field === "digits") showReason(this.digits, "digits-reason", reason);
    else if (field === "target") showReason(this.target, "target-reads", reason);
    else this.status.textContent = reason;
  }

  // Opens a target picked in the Targets view, with what that view knows of it.
  openTarget(fields: SolveFields, note: string): void {
    if (this.run) this.stop();
    this.setFields(fields);
    this.note.textContent = note;
    this.note.hidden = false;
    this.changed();
  }

  get running(): boolean {
    return this.run !== null;
  }

  // The button: Run when idle, Stop during a run.
  click(): void {
    if (this.run) {
      this.stop();
      return;
    }
    const problem = this.engine.checkInput(this.digits.value, this.digitCount);
    showReason(this.count, "count-reason", null);
    showReason(this.digits, "digits-reason", null);
    if (problem) {
      if (problem.field === "count") showReason(this.count, "count-reason", problem.reason);
      else showReason(this.digits, "digits-reason", problem.reason);
      (problem.field === "count" ? this.count : this.digits).focus();
      return;
    }
    this.start();
  }

  private start(): void {
    const settings: SolveSettings = {
      ...this.rules,
      digits: this.digits.value.slice(0, this.digitCount),
      target: this.targetValue,
      fullList: this.fullList.checked,
    };
    const splits = this.engine.splitCount(settings.digits.length);
    this.lines = [];
    this.list.setCount(0, true);
    byId("copy-note").textContent = "";
    this.runButton.textContent = "Stop";
    this.status.textContent = "Searching...";
    this.statusShown = performance.now();
    this.started = performance.now();
    performance.clearMarks();
    performance.mark("run-start");
    const run = new SolveRun(this.workers, this.router, settings, splits, {
      lines: (lines) => {
        if (this.lines.length === 0) performance.mark("first-line");
        for (const line of lines) this.lines.push(line);
        this.list.setCount(this.lines.length, false);
        const now = performance.now();
        if (now - this.statusShown > 1000) {
          this.statusShown = now;
          this.status.textContent = `Searching... ${formatCount(this.lines.length)} lines`;
        }
      },
      progress: (splitsDone, signs) => {
        this.splitBar.value = splitsDone;
        this.signsBar.value = signs;
      },
      done: () => {
        performance.mark("run-end");
        this.finish(linesStatus(this.lines.length, this.seconds()));
      },
      failed: (message) => this.finish(`The search failed: ${message}`),
    });
    this.run = run;
    run.start();
  }

  private stop(): void {
    this.run?.stop();
    this.finish(`Stopped: ${linesStatus(this.lines.length, this.seconds())}`);
  }

  private finish(status: string): void {
    this.run = null;
    this.runButton.textContent = "Run";
    this.splitBar.value = 0;
    this.signsBar.value = 0;
    this.status.textContent = status;
    this.list.setCount(this.lines.length, false);
  }

  private seconds(): number {
    return (performance.now() - this.started) / 1000;
  }

  // The spin edit: a valid value above 0 becomes the digit count; on every
  // change a longer digit text is cut to the count.
  private countChanged(): void {
    const read = this.engine.textToInt(this.count.value);
    const value = read.valid ? read.value : 0;
    if (value > 0) this.digitCount = value;
    this.count.setAttribute("aria-valuenow", String(this.digitCount));
    if (this.digits.value.length > this.digitCount)
      this.digits.value = this.digits.value.slice(0, this.digitCount);
    showReason(this.count, "count-reason", null);
    this.changed();
  }

  private step(by: number): void {
    const read = this.engine.textToInt(this.count.value);
    this.count.value = String((read.valid ? read.value : 0) + by);
    this.countChanged();
  }

  // The target box: its text read by the window's conversion, whatever it is.
  private targetChanged(): void {
    const text = this.target.value;
    const read = this.engine.textToInt(text);
    this.targetValue = read.value;
    const plain = String(read.value) === text;
    showReason(this.target, "target-reads", null);
    byId("target-reads").textContent = plain ? "" : `reads as ${read.value}`;
    this.changed();
  }

  private text(all: boolean): string {
    const indexes = all ? this.lines.map((_, i) => i) : this.list.selectedIndexes();
    return indexes.map((i) => this.lines[i] + "\n").join("");
  }

  private async copy(all: boolean): Promise<void> {
    const text = this.text(all);
    const note = byId("copy-note");
    if (text.length === 0) {
      note.textContent = all ? "No lines to copy." : "Select lines to copy.";
      return;
    }
    const n = text.split("\n").length - 1;
    const copied = await copyText(text);
    note.textContent = copied
      ? `Copied ${formatCount(n)} ${n === 1 ? "line" : "lines"}.`
      : "The browser did not allow copying.";
  }
}

// The height of a list row in CSS pixels, from the style sheet.
export function rowHeight(): number {
  const rem = parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
  return 1.5 * rem;
}
