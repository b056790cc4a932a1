// The chart of ways per target (uPlot): reached targets as a line with
// points, broken at every unreached target, and the unreached targets as red
// marks along the bottom. Hover tells the target and its ways; a click picks
// the target.
import uPlot from "uplot";
import type { TargetRow } from "./engine";
import { chartColumns, formatCount, rowIndex } from "./table-data";

export class WaysChart {
  private plot: uPlot | null = null;
  private rows: readonly TargetRow[] = [];
  private from = 0;
  private to = 0;
  private log = false;

  constructor(
    private readonly host: HTMLElement,
    private readonly hover: (text: string) => void,
    private readonly pick: (target: number) => void,
  ) {
    new ResizeObserver(() => this.fit()).observe(host);
  }

  show(rows: readonly TargetRow[], from: number, to: number, log: boolean): void {
    this.rows = rows;
    this.from = from;
    this.to = to;
    this.log = log;
    this.draw();
  }

  setLog(log: boolean): void {
    if (log === this.log) return;
    this.log = log;
    if (this.plot) this.draw();
  }

  describe(target: number): string {
    const i = rowIndex(this.rows, target);
    if (i < 0) return `Target ${target}: not reached`;
    const ways = this.rows[i].ways;
    return `Target ${target}: ${formatCount(ways)} ${ways === 1 ? "way" : "ways"}`;
  }

  private size(): { width: number; height: number } {
    const width = Math.max(200, this.host.clientWidth);
    return { width, height: Math.max(180, Math.min(360, Math.round(width * 0.45))) };
  }

  private fit(): void {
    if (this.plot) this.plot.setSize(this.size());
  }

  private targetAt(left: number): number | null {
    if (!this.plot || left < 0) return null;
    const x = Math.round(this.plot.posToVal(left, "x"));
    return Math.max(this.from, Math.min(this.to, x));
  }

  private draw(): void {
    this.plot?.destroy();
    this.plot = null;
    this.host.textContent = "";
    const bottom = this.log ? 0.6 : 0;
    const data = chartColumns(this.rows, this.from, this.to, bottom);
    const single = this.from === this.to;
    const options: uPlot.Options = {
      ...this.size(),
      cursor: { drag: { x: false, y: false }, points: { show: false } },
      legend: { show: false },
      scales: {
        x: { time: false, range: single ? [this.from - 1, this.to + 1] : [this.from, this.to] },
        y: this.log ? { distr: 3, log: 10 } : { range: (_u, _min, max) => [0, Math.max(1, max) * 1.05] },
      },
      axes: [
        { label: "Target", values: (_u, ticks) => ticks.map((t) => (Number.isInteger(t) ? String(t) : "")) },
        { label: this.log ? "Ways (log scale)" : "Ways", size: 78 },
      ],
      series: [
        {},
        {
          label: "Ways",
          stroke: "#1d4f91",
          width: 1.5,
          spanGaps: false,
          points: { show: data[0].length <= 2000, size: 4, fill: "#1d4f91" },
        },
        {
          label: "Not reached",
          stroke: "#d00000",
          width: 4,
          spanGaps: false,
          points: { show: true, size: 6, fill: "#d00000", stroke: "#d00000" },
        },
      ],
      hooks: {
        setCursor: [
          (u) => {
            const target = this.targetAt(u.cursor.left ?? -1);
            this.hover(target === null ? "" : this.describe(target));
          },
        ],
      },
    };
    this.plot = new uPlot(options, data as uPlot.AlignedData, this.host);
    const over = this.plot.over;
    over.addEventListener("click", (event) => {
      const target = this.targetAt(event.offsetX);
      if (target !== null) this.pick(target);
    });
  }
}
