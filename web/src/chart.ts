// The chart of ways per target (uPlot), drawn by columns (chart-columns.ts):
// the most ways of each column as a line with points while each column is
// one target, the least ways beside it with the band between where a column
// holds several targets, and the columns with an unreached target as red
// marks along the bottom. Hover tells the target (or the column) and its
// ways; a click picks the target.
import uPlot from "uplot";
import type { TargetRow } from "./engine";
import { formatCount, rowIndex } from "./table-data";
import { chartColumns, columnOf, decadesOnly, type ChartColumns } from "./chart-columns";
import { nextTask } from "./packed-rows";

// The room the axis of the ways takes at the left of the plot.
const axisWidth = 78;

export class WaysChart {
  private plot: uPlot | null = null;
  private plotKey = ""; // what the plot was made for: its size, scale and band
  private rows: readonly TargetRow[] = [];
  private columns: ChartColumns | null = null;
  private from = 0;
  private to = 0;
  private log = false;
  private drawnWidth = 0;
  private drawing = 0; // the drawing that is wanted; an older one gives up

  constructor(
    private readonly host: HTMLElement,
    private readonly hover: (text: string) => void,
    private readonly pick: (target: number) => void,
  ) {
    new ResizeObserver(() => this.fit()).observe(host);
    // The colours follow the light or dark scheme.
    matchMedia("(prefers-color-scheme: dark)").addEventListener("change", () => {
      if (this.plot) {
        this.plotKey = "";
        void this.draw();
      }
    });
  }

  // Resolves once the rows are drawn (or a later drawing has taken over).
  show(rows: readonly TargetRow[], from: number, to: number, log: boolean): Promise<void> {
    this.rows = rows;
    this.from = from;
    this.to = to;
    this.log = log;
    return this.draw();
  }

  setLog(log: boolean): void {
    if (log === this.log) return;
    this.log = log;
    if (this.plot) void this.draw();
  }

  describe(target: number): string {
    const i = rowIndex(this.rows, target);
    if (i < 0) return `Target ${target}: not reached`;
    const ways = this.rows[i].ways;
    return `Target ${target}: ${formatCount(ways)} ${ways === 1 ? "way" : "ways"}`;
  }

  // What a column of several targets holds.
  private describeColumn(target: number): string {
    const columns = this.columns;
    const c = columns ? columnOf(columns, target) : -1;
    if (!columns || c < 0 || columns.firsts[c] === columns.lasts[c]) return this.describe(target);
    const range = `Targets ${columns.firsts[c]} to ${columns.lasts[c]}`;
    const least = columns.least[c];
    const most = columns.most[c];
    if (least === null || most === null) return `${range}: none reached`;
    const ways = least === most ? formatCount(most) : `${formatCount(least)} to ${formatCount(most)}`;
    return `${range}: ${ways} ways${columns.marks[c] !== null ? ", some not reached" : ""}`;
  }

  private size(): { width: number; height: number } {
    const width = Math.max(200, this.host.clientWidth);
    return { width, height: Math.max(220, Math.min(360, Math.round(width * 0.45))) };
  }

  private fit(): void {
    if (!this.plot) return;
    // A new width has other columns.
    if (this.size().width !== this.drawnWidth) void this.draw();
  }

  private targetAt(left: number): number | null {
    if (!this.plot || left < 0) return null;
    const x = Math.round(this.plot.posToVal(left, "x"));
    return Math.max(this.from, Math.min(this.to, x));
  }

  // The drawing in tasks of their own, none of which grows with the rows
  // beyond one walk over them: the columns; the plot made (only when its
  // size, scale or band changed, else the one drawn before is kept); the
  // columns drawn in it.
  private async draw(): Promise<void> {
    const drawing = ++this.drawing;
    const wanted = async () => {
      await nextTask();
      return drawing === this.drawing;
    };
    if (!(await wanted())) return;
    const size = this.size();
    const columns = chartColumns(this.rows, this.from, this.to, size.width - axisWidth, this.log ? 0.6 : 0);
    if (!(await wanted())) return;
    const banded = columns.least.some((least, c) => least !== columns.most[c]);
    const key = `${size.width}x${size.height} ${this.log} ${banded}`;
    const data = [columns.xs, columns.most, columns.least, columns.marks] as uPlot.AlignedData;
    if (this.plot && key === this.plotKey) {
      this.columns = columns;
      this.plot.setData(data);
      return;
    }
    // A new plot: made in one task, put in the page and drawn in the next.
    this.plot?.destroy();
    this.plot = null;
    this.host.textContent = "";
    this.columns = null;
    let init: (() => void) | null = null;
    const plot = this.makePlot(size, banded, data, (start) => (init = start));
    if (!(await wanted())) return;
    this.plot = plot;
    this.plotKey = key;
    this.drawnWidth = size.width;
    this.columns = columns;
    this.host.append(plot.root);
    (init as (() => void) | null)?.();
  }

  private xRange(): [number, number] {
    return this.from === this.to ? [this.from - 1, this.to + 1] : [this.from, this.to];
  }

  // A plot of the columns, not yet in the page: `later` is given what puts
  // it there and draws it. The columns it is given later choose its marks.
  private makePlot(
    size: { width: number; height: number },
    banded: boolean,
    data: uPlot.AlignedData,
    later: (init: () => void) => void,
  ): uPlot {
    const style = getComputedStyle(this.host);
    const colour = (name: string, fallback: string) => style.getPropertyValue(name).trim() || fallback;
    const axis = colour("--chart-axis", "#1a1a1a");
    const grid = { stroke: colour("--chart-grid", "rgba(0, 0, 0, 0.12)"), width: 1 };
    const unreached = colour("--chart-unreached", "#d00000");
    const decades = (_u: uPlot, splits: number[]) => decadesOnly(splits);
    // Marks cost the canvas far more than lines: each target gets one only
    // while they stand apart; else only a column with no neighbour to draw
    // a line to gets one.
    const plotWidth = size.width - axisWidth;
    const spaced = () => {
      const columns = this.columns;
      return columns !== null && columns.single && 4 * columns.xs.length <= plotWidth;
    };
    const values = (series: number) => {
      const columns = this.columns;
      if (!columns) return [];
      return [columns.xs, columns.most, columns.least, columns.marks][series] as (number | null)[];
    };
    const marked = (all: boolean): uPlot.Series.Points => ({
      show: (_u, series) => (all && spaced()) || isolated(values(series)).length > 0,
      filter: (_u, series) => (all && spaced() ? null : isolated(values(series))),
      size: 4,
    });
    const line = (label: string, stroke: string, points: uPlot.Series.Points): uPlot.Series => ({
      label,
      stroke,
      width: 1.5,
      spanGaps: false,
      points: { ...points, fill: stroke },
    });
    const options: uPlot.Options = {
      ...size,
      cursor: { drag: { x: false, y: false }, points: { show: false } },
      legend: { show: false },
      scales: {
        x: { time: false, range: () => this.xRange() },
        y: this.log ? { distr: 3, log: 10 } : { range: (_u, _min, max) => [0, Math.max(1, max) * 1.05] },
      },
      axes: [
        {
          label: "Target",
          stroke: axis,
          grid,
          values: (_u, ticks) => ticks.map((t) => (Number.isInteger(t) ? String(t) : "")),
        },
        {
          label: this.log ? "Ways (log scale)" : "Ways",
          size: axisWidth,
          stroke: axis,
          grid: this.log ? { ...grid, filter: decades } : grid,
          ticks: this.log ? { filter: decades } : {},
          ...(this.log ? { filter: decades } : {}),
        },
      ],
      series: [
        {},
        line("Most ways", colour("--chart-line", "#1d4f91"), marked(true)),
        {
          ...line("Least ways", colour("--chart-least", "#5b84c4"), marked(false)),
          show: banded,
        },
        {
          label: "Not reached",
          stroke: unreached,
          width: 4,
          spanGaps: false,
          points: { ...marked(true), size: 6, fill: unreached, stroke: unreached },
        },
      ],
      bands: banded ? [{ series: [1, 2], fill: colour("--chart-band", "rgba(29, 79, 145, 0.2)") }] : [],
      hooks: {
        setCursor: [
          (u) => {
            const target = this.targetAt(u.cursor.left ?? -1);
            this.hover(target === null ? "" : this.describeColumn(target));
          },
        ],
      },
    };
    const plot = new uPlot(options, data, (_u, init) => later(init as () => void));
    plot.over.addEventListener("click", (event) => {
      const target = this.targetAt(event.offsetX);
      if (target !== null) this.pick(target);
    });
    return plot;
  }
}

// The indexes of the values with no value beside them (no line reaches them).
function isolated(values: (number | null)[]): number[] {
  const alone: number[] = [];
  for (let i = 0; i < values.length; ++i) {
    if (values[i] !== null && (values[i - 1] ?? null) === null && (values[i + 1] ?? null) === null)
      alone.push(i);
  }
  return alone;
}
