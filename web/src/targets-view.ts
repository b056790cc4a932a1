// The Targets view: which targets the digits reach over a range, and in how
// many ways: a chart, a sortable table, the summary, the unreached targets,
// exports, and for a single unreached target the nearest reached ones.
import type { Engine, TableRequest, TargetRow } from "./engine";
import type { SolveFields, TargetsFields } from "./address";
import { reasons } from "./address";
import type { JobRouter } from "./jobs";
import type { WorkerSet } from "./protocol";
import { TableRun, askNearest, type JoinedTable } from "./table-run";
import { formatCount, inOrder, rowIndex, sortInSlices, type SortKey } from "./table-data";
import { nextTask, type TableRows } from "./packed-rows";
import { part, textInSlices } from "./sliced-text";
import { VirtualList } from "./virtual-list";
import { WaysChart } from "./chart";
import { byId, download, showReason } from "./dom";
import { rowHeight } from "./solve-view";
import { RuleBoxes } from "./rule-boxes";
import { LateClick } from "./late-click";

interface Shown extends JoinedTable {
  request: TableRequest;
}

export class TargetsView {
  private readonly digits = byId<HTMLInputElement>("t-digits");
  private readonly count = byId<HTMLInputElement>("t-count");
  private readonly from = byId<HTMLInputElement>("t-from");
  private readonly to = byId<HTMLInputElement>("t-to");
  private readonly rules: RuleBoxes;
  private readonly minimal = byId<HTMLInputElement>("t-minimal");
  private readonly fullList = byId<HTMLInputElement>("t-full-list");
  private readonly button = byId<HTMLButtonElement>("compute");
  private readonly bar = byId<HTMLProgressElement>("table-bar");
  private readonly status = byId("targets-status");
  private readonly logScale = byId<HTMLInputElement>("log-scale");
  private readonly picked = byId("picked");
  private readonly late = new LateClick();
  private readonly table: VirtualList;
  private readonly chart: WaysChart;
  private run: TableRun | null = null;
  private shown: Shown | null = null;
  // The rows' places in the table in the order shown; null: the table's own order.
  private sorted: Uint32Array | null = null;
  private sortKey: SortKey = "target";
  private descending = false;
  private sorting = 0; // the order that is wanted; an older one gives up
  private asked = 0; // the nearest question whose answer is still wanted
  private minimalLines = new Map<number, string>(); // the rows' lines with the fewest brackets, by place

  constructor(
    private readonly engine: Engine,
    private readonly workers: () => WorkerSet,
    private readonly router: JobRouter,
    fields: TargetsFields,
    private readonly changed: () => void,
    private readonly open: (fields: SolveFields, note: string) => void,
  ) {
    const tableHost = byId("table");
    this.table = new VirtualList(
      tableHost,
      {
        rowHeight: rowHeight(),
        idPrefix: "row",
        rowRole: "row",
        multiple: false,
        render: (index, row) => {
          const r = this.placeOf(index);
          const rows = this.shown?.rows;
          if (!rows) return;
          if (row.childElementCount !== 3) {
            row.textContent = "";
            for (let i = 0; i < 3; ++i) {
              const cell = document.createElement("span");
              cell.setAttribute("role", "gridcell");
              row.append(cell);
            }
          }
          const [a, b, c] = row.children;
          a.textContent = String(rows.targets[r]);
          b.textContent = formatCount(rows.ways[r]);
          c.textContent = this.lineOf(r);
        },
        activate: (index) => {
          if (this.shown) this.pick(this.shown.rows.targets[this.placeOf(index)]);
        },
      },
      tableHost.querySelector<HTMLElement>(".head"),
    );
    this.chart = new WaysChart(
      byId("chart"),
      (text) => (byId("hover").textContent = text),
      (target) => this.pick(target),
    );
    this.rules = new RuleBoxes("t", changed);
    this.setFields(fields);
    this.minimal.addEventListener("change", () => {
      showReason(this.minimal, "t-minimal-reason", null);
      this.showLines();
      this.changed();
    });
    for (const input of [this.digits, this.count, this.from, this.to]) {
      input.addEventListener("input", () => {
        showReason(input, `${input.id}-reason`, null);
        // Typed digits set the count to their number.
        if (input === this.digits && this.digits.value.length > 0) {
          this.count.value = String(this.digits.value.length);
          showReason(this.count, "t-count-reason", null);
        }
        this.changed();
      });
    }
    this.fullList.addEventListener("change", () => {
      showReason(this.fullList, "t-full-list-reason", null);
      this.changed();
    });
    this.late.watch(this.button);
    byId("targets-form").addEventListener("submit", (event) => {
      event.preventDefault();
      this.click(event.timeStamp);
    });
    this.logScale.addEventListener("change", () => this.chart.setLog(this.logScale.checked));
    for (const button of tableHost.querySelectorAll<HTMLButtonElement>(".head button")) {
      button.addEventListener("click", () => this.sortBy(button.dataset.key as SortKey));
    }
    byId("save-csv").addEventListener("click", () => this.save("csv"));
    byId("save-json").addEventListener("click", () => this.save("json"));
  }

  fields(): TargetsFields {
    return {
      digits: this.digits.value,
      count: this.count.value,
      from: this.from.value,
      to: this.to.value,
      ...this.rules.fields(),
      fullList: this.fullList.checked,
      minimal: this.minimal.checked,
    };
  }

  setFields(fields: TargetsFields): void {
    this.digits.value = fields.digits;
    this.count.value = fields.count;
    this.from.value = fields.from;
    this.to.value = fields.to;
    this.rules.set(fields);
    this.fullList.checked = fields.fullList;
    this.minimal.checked = fields.minimal;
    for (const input of [this.digits, this.count, this.from, this.to, this.fullList, this.minimal])
      showReason(input, `${input.id}-reason`, null);
    showReason(this.button, "compute-reason", null);
  }

  // The engine is there: Compute can be clicked.
  ready(): void {
    this.idle();
    this.button.disabled = false;
  }

  // A value of a link refused beside its own field or control.
  refuse(field: keyof TargetsFields | "run", reason: string): void {
    if (field === "exact" || field === "noLeadingMinus" || field === "signs" || field === "uncut") {
      this.rules.refuse(field, reason);
      return;
    }
    const inputs: Record<typeof field, HTMLElement> = {
      digits: this.digits,
      count: this.count,
      from: this.from,
      to: this.to,
      fullList: this.fullList,
      minimal: this.minimal,
      run: this.button,
    };
    const input = inputs[field];
    showReason(input, `${input.id}-reason`, reason);
  }

  // The button: Compute when idle, Stop while a table is computed. A click
  // pressed on Stop that lands after the table came starts nothing.
  click(at: number | null = null): void {
    const late = at !== null && this.late.meantForStop(at);
    if (this.run) {
      this.stop();
      return;
    }
    if (late) return;
    showReason(this.button, "compute-reason", null);
    const request = this.request();
    if (request) this.start(request);
  }

  // The table asked for, or null when a field is refused (with its reason).
  private request(): TableRequest | null {
    for (const input of [this.digits, this.count, this.from, this.to])
      showReason(input, `${input.id}-reason`, null);
    const refuse = (input: HTMLInputElement, id: string, reason: string) => {
      showReason(input, id, reason);
      input.focus();
      return null;
    };
    const count = this.engine.textToInt(this.count.value);
    const problem = this.engine.checkInput(this.digits.value, count.valid ? count.value : 0);
    if (problem) {
      return problem.field === "count"
        ? refuse(this.count, "t-count-reason", problem.reason)
        : refuse(this.digits, "t-digits-reason", problem.reason);
    }
    const from = this.engine.textToInt(this.from.value);
    if (!from.valid) return refuse(this.from, "t-from-reason", reasons.wholeNumber);
    const to = this.engine.textToInt(this.to.value);
    if (!to.valid) return refuse(this.to, "t-to-reason", reasons.wholeNumber);
    if (from.value > to.value) return refuse(this.to, "t-to-reason", reasons.range);
    const rules = this.rules.rules();
    if (!rules) return null;
    return {
      digits: this.digits.value.slice(0, count.value),
      from: from.value,
      to: to.value,
      fullList: this.fullList.checked,
      ...rules,
    };
  }

  private start(request: TableRequest): void {
    this.button.textContent = "Stop";
    this.late.started();
    this.bar.value = 0;
    this.status.textContent = `Computing the targets ${request.from} to ${request.to} of ${request.digits}...`;
    performance.mark("table-start");
    const run = new TableRun(this.workers(), this.router, request, {
      progress: (fraction) => (this.bar.value = Math.round(fraction * 100)),
      done: (table) => {
        performance.mark("table-rows");
        // Shown in a task of its own (the task that takes the workers'
        // message also ends them and starts fresh ones); a Stop meanwhile
        // drops it.
        void nextTask().then(() => {
          if (this.run !== run) return;
          this.run = null;
          this.idle();
          this.showTable({ request, ...table });
        });
      },
      failed: (message) => {
        if (this.run !== run) return;
        this.run = null;
        this.idle();
        this.status.textContent =
          `The table failed (${message})` + (this.shown ? "; the table shown is the one before." : ".");
      },
    });
    this.run = run;
    run.start();
  }

  private stop(): void {
    this.run?.stop();
    this.run = null;
    this.idle();
    this.status.textContent = "Stopped.";
  }

  private idle(): void {
    this.button.textContent = "Compute";
    this.late.ended();
    this.bar.value = 0;
  }

  private showTable(shown: Shown): void {
    this.shown = shown;
    this.minimalLines = new Map();
    const { request, rows } = shown;
    this.status.textContent = shown.summary;
    this.picked.textContent = "";
    this.sortKey = "target";
    this.descending = false;
    ++this.sorting;
    this.sorted = null;
    this.markSort();
    this.table.host.setAttribute("aria-rowcount", String(rows.length + 1));
    this.table.setCount(rows.length, true);
    const { view } = shown;
    // The chart in tasks of its own.
    this.logScale.checked = view.logScale;
    void this.chart.show(rows, request.from, request.to, view.logScale).then(() => {
      if (this.shown === shown) performance.mark("table-end");
    });
    byId("unreached-summary").textContent =
      view.unreachedTotal === 0
        ? "Every target of the range is reached"
        : `Targets not reached: ${formatCount(view.unreachedTotal)}`;
    byId("unreached").textContent =
      view.unreached.join(" ") + (view.unreachedTotal > view.unreached.length ? " ..." : "");
    byId<HTMLButtonElement>("save-csv").disabled = false;
    byId<HTMLButtonElement>("save-json").disabled = false;
    if (request.from === request.to && rows.length === 0) this.showNearest(request);
  }

  private showNearest(request: TableRequest): void {
    const asked = ++this.asked;
    this.picked.textContent = `Nothing reaches ${request.from}; looking for the nearest...`;
    askNearest(this.workers(), this.router, request, request.from).then(
      (targets) => {
        if (asked !== this.asked) return;
        this.picked.textContent =
          targets.length === 0
            ? `Nothing reaches ${request.from}, nor any other target.`
            : `Nothing reaches ${request.from}; nearest: ${targets.join(" and ")}`;
      },
      () => {},
    );
  }

  // A click on a column's heading: the rows in that order, worked out a
  // slice at a time; the order before stays on show until then.
  private sortBy(key: SortKey): void {
    const shown = this.shown;
    if (!shown) return;
    this.descending = key === this.sortKey ? !this.descending : false;
    this.sortKey = key;
    this.markSort();
    const sorting = ++this.sorting;
    const pause = () =>
      nextTask().then(() =>
        sorting === this.sorting && this.shown === shown ? undefined : Promise.reject(new Error("stale")),
      );
    sortInSlices(shown.rows, key, this.descending, pause).then(
      (sorted) => {
        if (sorting !== this.sorting || this.shown !== shown) return;
        this.sorted = sorted;
        this.table.setCount(sorted.length, true);
        performance.mark("table-sorted");
      },
      () => {},
    );
  }

  private markSort(): void {
    for (const button of this.table.host.querySelectorAll<HTMLButtonElement>(".head button")) {
      const sort =
        button.dataset.key === this.sortKey ? (this.descending ? "descending" : "ascending") : "none";
      button.parentElement?.setAttribute("aria-sort", sort);
    }
  }

  // A target picked on the chart or in the table: its first line, and the
  // target opened in the Solve view.
  private pick(target: number): void {
    if (!this.shown) return;
    ++this.asked;
    const { request, rows } = this.shown;
    const index = rowIndex(rows.targets, target);
    const described = this.chart.describe(target);
    if (index < 0) {
      this.picked.textContent = described;
      return;
    }
    const line = this.lineOf(index);
    this.picked.textContent = `${described}, first ${line}`;
    const sortedIndex = this.sorted ? this.sorted.indexOf(index) : index;
    if (sortedIndex >= 0) this.table.select(sortedIndex);
    this.open(
      {
        digits: request.digits,
        count: String(request.digits.length),
        target: String(target),
        fullList: request.fullList,
        exact: request.exact,
        noLeadingMinus: !request.leadingMinus,
        signs: request.signs,
        uncut: request.uncut ?? false,
        minimal: this.minimal.checked,
      },
      `From the targets of ${request.digits}: ${described}, first ${line}`,
    );
  }

  // A save: the rows formatted a slice at a time (a table may have 200,000
  // rows); given up if another table comes meanwhile.
  private save(format: "csv" | "json"): void {
    const shown = this.shown;
    if (!shown) return;
    const { request } = shown;
    const stem = `numerast-${request.digits}-${request.from}..${request.to}`;
    const buttons = [byId<HTMLButtonElement>("save-csv"), byId<HTMLButtonElement>("save-json")];
    for (const button of buttons) button.disabled = true;
    this.textOf(format, this.order(), part).then(
      (parts) => {
        for (const button of buttons) button.disabled = false;
        if (format === "csv") download(`${stem}.csv`, parts, "text/csv");
        else download(`${stem}.jsonl`, parts, "application/json");
      },
      () => {},
    );
  }

  // The place in the table of the row shown at `index`.
  private placeOf(index: number): number {
    return this.sorted ? this.sorted[index] : index;
  }

  // The places of the rows in the order shown.
  private order(): { readonly length: number; slice(start: number, end: number): Uint32Array } {
    return this.sorted ?? inOrder(this.shown?.rows.length ?? 0);
  }

  // The rows (at the places given, in that order) as numerast-solve writes
  // them, in parts made a slice at a time; rejects if another table comes
  // meanwhile.
  private textOf<Part = string>(
    format: "csv" | "json" | "tsv",
    order: { readonly length: number; slice(start: number, end: number): Uint32Array },
    as: (text: string) => Part = (text) => text as Part,
  ): Promise<Part[]> {
    const shown = this.shown;
    if (!shown) return Promise.resolve([]);
    const { request } = shown;
    const heading = format === "csv" ? this.engine.formatRows(request, [], "csv") : "";
    const pause = () =>
      nextTask().then(() => (this.shown === shown ? undefined : Promise.reject(new Error("stale"))));
    return textInSlices(
      order,
      (slice, first) => {
        const text = this.engine.formatRows(request, this.asShown(shown.rows, slice), format);
        return as(first ? text : text.slice(heading.length));
      },
      pause,
    );
  }

  // The rows at the places given with their lines as shown (with the fewest
  // brackets when switched on).
  private asShown(rows: TableRows, places: Uint32Array): TargetRow[] {
    const out = rows.rows(places);
    if (!this.minimal.checked) return out;
    const missing = [...places].filter((place) => !this.minimalLines.has(place));
    if (missing.length > 0) {
      const lines = this.engine
        .formatLines(
          missing.map((place) => rows.line(place)),
          0,
          true,
          "lines",
        )
        .split("\n");
      missing.forEach((place, i) => this.minimalLines.set(place, lines[i]));
    }
    places.forEach((place, i) => (out[i].line = this.lineOf(place)));
    return out;
  }

  // The line of the row at a place as shown; with the fewest brackets,
  // worked out for the rows drawn as they are drawn (a table may have
  // 200,000 rows).
  private lineOf(place: number): string {
    const rows = this.shown?.rows;
    if (!rows) return "";
    if (!this.minimal.checked) return rows.line(place);
    let line = this.minimalLines.get(place);
    if (line === undefined) {
      line = this.engine.formatLines([rows.line(place)], 0, true, "lines").split("\n")[0];
      this.minimalLines.set(place, line);
    }
    return line;
  }

  // The switch of the lines' brackets: the table drawn again.
  private showLines(): void {
    this.table.refresh();
  }

  // Text of the rows for the tests and the benchmark: exactly the command's rows.
  async rowsText(format: "tsv" | "json"): Promise<string> {
    return this.shown ? (await this.textOf(format, inOrder(this.shown.rows.length))).join("") : "";
  }

  rowCount(): number {
    return this.shown?.rows.length ?? 0;
  }

  // The rows as CSV, in the order shown.
  async csv(): Promise<string> {
    return this.shown ? (await this.textOf("csv", this.order())).join("") : "";
  }
}
