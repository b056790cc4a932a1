// The Solve view: the window's form and behaviour without its traps. Digit
// count, target and digits as typed: typing digits sets the count to their
// number, the count chooses how many of them are used and never deletes any,
// and the count and the target read as the window reads them, except texts
// with no number in them or out of range (typed-number.ts), which are
// refused beside their field. "Full list", "Run"/"Stop", the bars (the work
// done above, the signs of the split in hand below), the lines in the run's
// order as they are found, copying, and a status line.
import type { Engine, Rules, SolveSettings, TableRequest } from "./engine";
import type { SolveFields } from "./address";
import type { JobRouter } from "./jobs";
import type { WorkerSet } from "./protocol";
import { SolveRun } from "./solve-run";
import { linesStatus, formatCount } from "./table-data";
import { VirtualList } from "./virtual-list";
import { byId, copyText, download, showReason } from "./dom";
import { readTyped } from "./typed-number";
import { mostDigits } from "./defaults";
import { allSigns, reasons, writeAddress } from "./address";
import { RuleBoxes, usualRules } from "./rule-boxes";
import { NearestRun, type NearestTarget } from "./nearest-run";
import { LateClick } from "./late-click";
import { nextTask } from "./packed-rows";
import { part, textInSlices } from "./sliced-text";
import { RunLines } from "./run-lines";
import { afterLines } from "./line-bytes";

// The status line during a run changes at most this often.
const statusEveryMs = 250;
// Lines added to the list per call of the engine, and the time a slice of
// them may take on the page's thread before it lets other work in.
const addBatch = 200;
const addBudgetMs = 8;

export class SolveView {
  private readonly count = byId<HTMLInputElement>("count");
  private readonly target = byId<HTMLInputElement>("target");
  private readonly digits = byId<HTMLInputElement>("digits");
  private readonly fullList = byId<HTMLInputElement>("full-list");
  private readonly minimal = byId<HTMLInputElement>("minimal");
  private readonly rulesBox = byId<HTMLDetailsElement>("rules-box");
  private readonly filter = byId<HTMLInputElement>("filter");
  private readonly nearest = byId("nearest");
  private readonly runButton = byId<HTMLButtonElement>("run");
  private readonly splitBar = byId<HTMLProgressElement>("split-bar");
  private readonly signsBar = byId<HTMLProgressElement>("signs-bar");
  private readonly status = byId("solve-status");
  private readonly note = byId("from-targets");
  private readonly uses = byId("digits-uses");
  private readonly late = new LateClick();
  private readonly maxDigits: number;
  private readonly list: VirtualList;
  private readonly drawn = new WeakMap<HTMLElement, string>(); // by row of the list: what it shows
  private readonly lines = new RunLines(); // as found, with their fewest brackets and exact values; cleared for each run
  private shown: number[] | null = null; // the lines the filter keeps; null: all
  private runSettings: SolveSettings | null = null;
  private nearestRun: NearestRun | null = null;
  private run: SolveRun | null = null;
  private started = 0;
  private statusShown = 0;
  private found = 0; // lines found by the run so far, shown or not
  private queue: Uint8Array[] = []; // lines received (as line-bytes.ts has them), not yet added
  private queuedFrom = 0; // where in queue[0] the lines not yet added start
  private adding = 0; // the timer of the next slice of lines added
  private added: (() => void) | null = null; // what waits for the lines to be added
  private workDone = 0; // the run's work done, 0 to 1
  // The settings as the fields give them; a refused field has its reason.
  private digitCount: number;
  private targetValue: number;
  private readonly refused: { count: string | null; target: string | null } = { count: null, target: null };
  private readonly rules: RuleBoxes;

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
      render: (index, row) => this.renderLine(this.lineAt(index), row),
      chosen: (index) => this.explain(this.lineAt(index)),
    });
    const defaults = engine.defaults();
    this.rules = new RuleBoxes("s", changed);
    this.minimal.addEventListener("change", () => {
      showReason(this.minimal, "minimal-reason", null);
      this.applyFilter();
      this.explain(-1);
      this.changed();
    });
    this.filter.addEventListener("input", () => this.applyFilter());
    byId("save-text").addEventListener("click", () => this.save("lines"));
    byId("save-tsv").addEventListener("click", () => this.save("tsv"));
    this.maxDigits = mostDigits(engine);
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
    this.digits.addEventListener("input", () => this.digitsTyped());
    this.late.watch(this.runButton);
    this.fullList.addEventListener("change", () => {
      showReason(this.fullList, "full-list-reason", null);
      this.changed();
    });
    // A note from the Targets view is about the fields as it filled them.
    for (const input of [this.count, this.target, this.digits, this.fullList, this.rulesBox]) {
      input.addEventListener("input", () => (this.note.hidden = true));
    }
    byId("solve-form").addEventListener("submit", (event) => {
      event.preventDefault();
      this.click(event.timeStamp);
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
      ...this.rules.fields(),
      minimal: this.minimal.checked,
    };
  }

  // Puts values into the fields: the digits as they are, whatever the count.
  setFields(fields: SolveFields): void {
    this.digits.value = fields.digits;
    this.count.value = fields.count;
    this.countChanged();
    this.target.value = fields.target;
    this.targetChanged();
    this.fullList.checked = fields.fullList;
    this.rules.set(fields);
    this.minimal.checked = fields.minimal;
    // Closed unless a rule is set.
    if (!usualRules(fields, allSigns)) this.rulesBox.open = true;
    showReason(this.minimal, "minimal-reason", null);
    showReason(this.digits, "digits-reason", null);
    showReason(this.fullList, "full-list-reason", null);
    showReason(this.runButton, "run-reason", null);
  }

  // A value of a link refused beside its own field or control; a refused
  // count or target starts no run until it is typed again.
  refuse(field: keyof SolveFields | "run", reason: string): void {
    if (field === "exact" || field === "noLeadingMinus" || field === "signs" || field === "uncut") {
      this.rulesBox.open = true;
      this.rules.refuse(field, reason);
      return;
    }
    if (field === "minimal") {
      showReason(this.minimal, "minimal-reason", reason);
      return;
    }
    if (field === "count") this.refused.count = reason;
    if (field === "target") this.refused.target = reason;
    if (field === "count") showReason(this.count, "count-reason", reason);
    else if (field === "digits") showReason(this.digits, "digits-reason", reason);
    else if (field === "target") showReason(this.target, "target-reads", reason);
    else if (field === "fullList") showReason(this.fullList, "full-list-reason", reason);
    else showReason(this.runButton, "run-reason", reason);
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

  // The engine is there: Run can be clicked.
  ready(): void {
    this.runButton.disabled = false;
    this.runButton.textContent = "Run";
  }

  // The button: Run when idle, Stop during a run. A click on it (at, its
  // event's time) that was pressed on Stop but lands after the run ended
  // starts nothing; a link's run (no time) always starts.
  click(at: number | null = null): void {
    const late = at !== null && this.late.meantForStop(at);
    if (this.run) {
      this.stop();
      return;
    }
    if (late) return;
    showReason(this.runButton, "run-reason", null);
    if (this.refused.count !== null) return this.refuseRun(this.count, "count-reason", this.refused.count);
    if (this.refused.target !== null) return this.refuseRun(this.target, "target-reads", this.refused.target);
    const problem = this.engine.checkInput(this.digits.value, this.digitCount);
    showReason(this.digits, "digits-reason", null);
    if (problem) {
      if (problem.field === "count") this.refuseRun(this.count, "count-reason", problem.reason);
      else this.refuseRun(this.digits, "digits-reason", problem.reason);
      return;
    }
    this.rulesBox.open ||= this.rules.fields().signs === "";
    const rules = this.rules.rules();
    if (rules) this.start(rules);
  }

  private refuseRun(input: HTMLElement, reasonId: string, reason: string): void {
    showReason(input, reasonId, reason);
    input.focus();
  }

  private start(rules: Rules): void {
    const settings: SolveSettings = {
      ...rules,
      digits: this.digits.value.slice(0, this.digitCount),
      target: this.targetValue,
      fullList: this.fullList.checked,
    };
    const splits = this.engine.splitCount(settings.digits.length);
    this.nearestRun?.stop();
    this.nearestRun = null;
    this.nearest.hidden = true;
    this.runSettings = settings;
    this.dropQueued();
    this.lines.clear();
    this.shown = this.filter.value === "" ? null : [];
    this.showFilterCount();
    this.explain(-1);
    this.found = 0;
    this.workDone = 0;
    this.list.setCount(0, true);
    byId("copy-note").textContent = "";
    this.runButton.textContent = "Stop";
    this.late.started();
    this.status.textContent = "Searching...";
    this.statusShown = performance.now();
    this.started = performance.now();
    performance.clearMarks();
    performance.mark("run-start");
    const run = new SolveRun(this.workers, this.router, settings, splits, {
      lines: (lines) => this.queueLines(lines, settings.target),
      progress: (_splitsDone, signs) => {
        if (this.signsBar.value !== signs) this.signsBar.value = signs;
      },
      work: (found, done) => {
        this.found = found;
        this.workDone = done;
        const percent = Math.floor(100 * done);
        if (this.splitBar.value !== percent) this.splitBar.value = percent;
        this.showWork();
      },
      done: () =>
        this.whenAdded(() => {
          performance.mark("run-end");
          this.finish(linesStatus(this.lines.length, this.seconds(), this.lines.exactCount));
          if (this.lines.length === 0) this.findNearest(settings);
        }),
      failed: (message) =>
        this.whenAdded(() => {
          this.finish(`The search failed (${message}); the lines found before are kept.`);
        }),
    });
    this.run = run;
    run.start();
  }

  // "8,251 lines shown, 52,004 found, 61% done": lines of later splits wait
  // for the earlier ones to end before they are shown.
  private showWork(): void {
    const now = performance.now();
    if (now - this.statusShown < statusEveryMs) return;
    this.statusShown = now;
    const shown = this.lines.length;
    const found = Math.max(this.found, shown);
    this.status.textContent =
      `Searching... ${formatCount(shown)} ${shown === 1 ? "line" : "lines"} shown` +
      (found > shown ? `, ${formatCount(found)} found` : "") +
      `, ${Math.floor(100 * this.workDone)}% done`;
  }

  // Lines of the run as they come, added a slice of about addBudgetMs at a
  // time (their values and fewest brackets are worked out on this thread),
  // so that a burst of lines (those held for the run's order, released when
  // a large split ends) leaves the page free between slices.
  private queueLines(lines: Uint8Array, target: number): void {
    this.queue.push(lines);
    // In a task of its own, not in the one that took the workers' message.
    if (!this.adding) this.adding = window.setTimeout(() => this.addQueued(target), 0);
  }

  private addQueued(target: number): void {
    this.adding = 0;
    const start = performance.now();
    while (this.queue.length > 0 && performance.now() - start < addBudgetMs) {
      const head = this.queue[0];
      const end = afterLines(head, this.queuedFrom, addBatch);
      const batch = head.subarray(this.queuedFrom, end);
      this.queuedFrom = end;
      if (this.queuedFrom >= head.length) {
        this.queue.shift();
        this.queuedFrom = 0;
      }
      if (this.lines.length === 0 && batch.length > 0) performance.mark("first-line");
      try {
        this.addLines(batch, target);
      } catch (error) {
        // The page's own engine failed (out of memory, say): the run ends
        // with what was added, as when a worker fails.
        this.dropQueued();
        this.run?.stop();
        this.finish(`The search failed (${String(error)}); the lines found before are kept.`);
        return;
      }
    }
    this.list.setCount(this.shownCount(), false);
    this.showFilterCount();
    this.showWork();
    if (this.queue.length > 0) {
      this.adding = window.setTimeout(() => this.addQueued(target), 0);
      return;
    }
    const then = this.added;
    this.added = null;
    then?.();
  }

  // `then` once every line received is added.
  private whenAdded(then: () => void): void {
    if (this.queue.length === 0 && !this.adding) then();
    else this.added = then;
  }

  // Lines received and not yet added are dropped (a new run, or Stop: the
  // lines shown stay the run's first ones).
  private dropQueued(): void {
    this.queue = [];
    this.queuedFrom = 0;
    clearTimeout(this.adding);
    this.adding = 0;
    this.added = null;
  }

  private stop(): void {
    this.dropQueued();
    this.run?.stop();
    this.finish(`Stopped: ${linesStatus(this.lines.length, this.seconds(), this.lines.exactCount)}`);
  }

  private finish(status: string): void {
    this.run = null;
    this.runButton.textContent = "Run";
    this.late.ended();
    this.splitBar.value = 0;
    this.signsBar.value = 0;
    this.status.textContent = status;
    this.list.setCount(this.shownCount(), false);
  }

  private seconds(): number {
    return (performance.now() - this.started) / 1000;
  }

  // Typed digits set the count to their number.
  private digitsTyped(): void {
    showReason(this.digits, "digits-reason", null);
    const typed = this.digits.value.length;
    if (typed > 0) {
      this.count.value = String(typed);
      this.countChanged();
    } else {
      this.showUses();
      this.changed();
    }
  }

  // The count: a number from 1 on becomes the digit count (a count above
  // what the engine takes is refused at Run); anything else is refused.
  private countChanged(): void {
    const read = readTyped(this.engine, this.count.value);
    const taken = "value" in read && read.value >= 1;
    if (taken) this.digitCount = read.value;
    this.refused.count = taken ? null : (this.engine.checkInput("", 0)?.reason ?? reasons.wholeNumber);
    this.count.setAttribute("aria-valuenow", String(this.digitCount));
    showReason(this.count, "count-reason", this.refused.count);
    this.showUses();
    this.changed();
  }

  // The arrows: one more or one fewer than the count in use, from 1 to 9.
  private step(by: number): void {
    const read = readTyped(this.engine, this.count.value);
    const from = "value" in read && read.value >= 1 ? read.value : this.digitCount;
    this.count.value = String(Math.max(1, Math.min(this.maxDigits, from + by)));
    this.countChanged();
  }

  // Which of the digits a run uses, when the count leaves some out.
  private showUses(): void {
    const text = this.digits.value;
    this.uses.textContent = "";
    if (this.refused.count !== null || this.digitCount >= text.length) return;
    const unused = document.createElement("span");
    unused.className = "unused";
    unused.textContent = text.slice(this.digitCount);
    this.uses.append(`uses ${text.slice(0, this.digitCount)} of ${text.slice(0, this.digitCount)}`, unused);
  }

  // The target: read as the window reads it, with a note when the text is
  // not the number itself; refused when it holds no number or too big a one.
  private targetChanged(): void {
    const read = readTyped(this.engine, this.target.value);
    if ("value" in read) {
      this.targetValue = read.value;
      this.refused.target = null;
      showReason(this.target, "target-reads", null);
      byId("target-reads").textContent = read.exact ? "" : `reads as ${read.value}`;
    } else {
      this.refused.target = reasons.wholeNumber;
      showReason(this.target, "target-reads", reasons.wholeNumber);
    }
    this.changed();
  }

  private text(all: boolean): string {
    const indexes = all ? this.shownIndexes() : this.list.selectedIndexes().map((i) => this.lineAt(i));
    return indexes.map((i) => this.lineText(i) + "\n").join("");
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

  // New lines of the run: their exact values and their fewest brackets, in
  // one call for the batch.
  private addLines(lines: Uint8Array, target: number): void {
    const first = this.lines.length;
    this.lines.add(lines, this.engine.formatLineBytes(lines, target, true, "tsv"));
    const needle = this.filter.value;
    if (this.shown) {
      for (let index = first; index < this.lines.length; ++index)
        if (this.lineText(index).includes(needle)) this.shown.push(index);
    }
  }

  // The index in the run's lines of the list's row.
  private lineAt(row: number): number {
    return this.shown ? (this.shown[row] ?? -1) : row;
  }

  private shownCount(): number {
    return this.shown ? this.shown.length : this.lines.length;
  }

  private shownIndexes(): number[] {
    return this.shown ? this.shown : Array.from({ length: this.lines.length }, (_, i) => i);
  }

  // A line as shown: with the fewest brackets when switched on.
  private lineText(index: number): string {
    return this.lines.line(index, this.minimal.checked);
  }

  // A line that hits only within the tolerance carries a mark, its exact
  // value on hover (and in the line's steps when chosen).
  // A row that already shows what it should is left as it is: the list is
  // redrawn at every frame while lines come, and each new text is new work
  // for layout and new objects for the page's collector.
  private renderLine(index: number, row: HTMLElement): void {
    const text = this.lineText(index);
    const approx = this.lines.approx(index);
    const value = approx ? this.lines.value(index) : "";
    const about = !approx
      ? ""
      : value
        ? `exact value ${value}: within 0.00001 of ${this.runSettings?.target}, not exact`
        : "no exact value: it divides by 0 in fractions";
    const shows = `${text}\n${about}`;
    if (this.drawn.get(row) === shows) return;
    this.drawn.set(row, shows);
    if (!approx) {
      row.textContent = text;
      row.removeAttribute("title");
      return;
    }
    const mark = document.createElement("span");
    mark.className = "approx";
    mark.textContent = "≈";
    mark.setAttribute("aria-label", `(${about})`);
    row.textContent = text + " ";
    row.append(mark);
    row.title = about;
  }

  // The filter keeps the lines (as shown) that contain its text.
  private applyFilter(): void {
    const needle = this.filter.value;
    this.shown = needle === "" ? null : this.lines.matching(needle, this.minimal.checked);
    this.list.setCount(this.shownCount(), true);
    this.showFilterCount();
    this.explain(-1);
  }

  private showFilterCount(): void {
    byId("filter-count").textContent = this.shown
      ? `${formatCount(this.shown.length)} of ${formatCount(this.lines.length)} ${this.lines.length === 1 ? "line" : "lines"}`
      : "";
  }

  // A chosen line step by step, each operation with its exact value (and
  // the 80-bit value where it differs); -1 hides the steps.
  private explain(index: number): void {
    const box = byId("explain");
    if (index < 0 || index >= this.lines.length) {
      box.hidden = true;
      return;
    }
    const minimal = this.minimal.checked;
    const steps = this.engine.explainLine(this.lines.line(index), minimal);
    byId("explain-line").textContent = this.lineText(index);
    const list = byId("explain-steps");
    list.textContent = "";
    for (const step of steps) {
      const item = document.createElement("li");
      item.dataset.exact = step.exact;
      item.dataset.approx = step.approx;
      const operands =
        step.left === "" || step.right === "" ? "" : `${step.left} ${step.sign} ${step.right} = `;
      item.textContent =
        `${step.part}: ${operands}${step.exact === "" ? "no exact value (it divides by 0)" : step.exact}` +
        (step.approx === "" ? "" : `; in 80 bits ${step.approx}`);
      list.append(item);
    }
    const target = this.runSettings?.target;
    const value = this.lines.value(index);
    byId("explain-value").textContent = !this.lines.approx(index)
      ? `Exactly ${target}.`
      : value
        ? `Exact value ${value}: within 0.00001 of ${target}, not exact.`
        : `No exact value; in 80 bits within 0.00001 of ${target}.`;
    box.hidden = false;
  }

  // Save: the lines as shown (those the filter keeps), as text or as
  // numerast-solve --format tsv writes them, formatted a slice at a time (a
  // run may have 167,372 lines); given up if a new run starts meanwhile.
  async savedText(format: "lines" | "tsv"): Promise<string> {
    return (await this.savedParts(format, (text) => text)).join("");
  }

  private savedParts<Part>(format: "lines" | "tsv", as: (text: string) => Part): Promise<Part[]> {
    const settings = this.runSettings;
    if (!settings) return Promise.resolve([]);
    const lines = this.shownIndexes().map((i) => this.lines.line(i));
    const minimal = this.minimal.checked;
    const pause = () =>
      nextTask().then(() => (this.runSettings === settings ? undefined : Promise.reject(new Error("stale"))));
    return textInSlices(
      lines,
      (slice) => as(this.engine.formatLines(slice, settings.target, minimal, format)),
      pause,
    );
  }

  private save(format: "lines" | "tsv"): void {
    const note = byId("copy-note");
    const settings = this.runSettings;
    if (!settings || this.shownCount() === 0) {
      note.textContent = "No lines to save.";
      return;
    }
    const name = `numerast-${settings.digits}-${settings.target}.${format === "tsv" ? "tsv" : "txt"}`;
    note.textContent = `Saving ${name}...`;
    this.savedParts(format, part).then(
      (parts) => {
        download(name, parts, format === "tsv" ? "text/tab-separated-values" : "text/plain");
        note.textContent = `Saved ${name}.`;
      },
      () => {},
    );
  }

  // Nothing hits: the nearest reached targets with their ways, each a link
  // that runs it.
  private findNearest(settings: SolveSettings): void {
    const { target } = settings;
    const request: TableRequest = { ...settings, from: target, to: target };
    this.nearest.hidden = false;
    this.nearest.textContent = `No way to make ${target}. Looking for the nearest targets...`;
    const run = new NearestRun(
      this.workers,
      this.router,
      request,
      (found) => {
        if (this.nearestRun !== run) return;
        this.nearestRun = null;
        this.showNearest(target, found);
      },
      (message) => {
        if (this.nearestRun !== run) return;
        this.nearestRun = null;
        this.nearest.textContent = `No way to make ${target}. The nearest targets could not be found (${message}).`;
      },
    );
    this.nearestRun = run;
    run.start();
  }

  private showNearest(target: number, found: NearestTarget[]): void {
    this.nearest.textContent = `No way to make ${target}. `;
    if (found.length === 0) {
      this.nearest.append("Nothing reaches any other target either.");
      return;
    }
    this.nearest.append("Nearest: ");
    found.forEach(({ target: near, ways }, i) => {
      const fields = { ...this.fields(), target: String(near) };
      const link = document.createElement("a");
      link.href = `${writeAddress("solve", fields)}&run=1`;
      link.textContent = String(near);
      link.addEventListener("click", (event) => {
        event.preventDefault();
        this.setFields(fields);
        this.changed();
        this.click();
      });
      this.nearest.append(
        ...(i > 0 ? [", "] : []),
        link,
        ` (${formatCount(ways)} ${ways === 1 ? "way" : "ways"})`,
      );
    });
  }

  // The list takes the focus (a target opened from the Targets view).
  focusList(): void {
    this.list.host.focus();
  }
}

// The height of a list row in CSS pixels, from the style sheet.
export function rowHeight(): number {
  const rem = parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;
  return 1.5 * rem;
}
