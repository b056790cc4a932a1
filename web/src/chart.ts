// The chart of ways per target, drawn by columns (chart-columns.ts) on a
// canvas of its own: the most ways of each column as a line with points
// while each column is one target, the least ways beside it with the band
// between where a column holds several targets, and the columns with an
// unreached target as red marks along the bottom. Hover tells the target
// (or the column) and its ways; a click picks the target.
//
// What it costs the page's thread does not grow with the rows beyond one
// walk over them: the canvas is sized only when the chart's width changes
// (known from a ResizeObserver, never read back after a write), and a
// drawing is a few hundred path steps in one short task. Only the canvas is
// painted again, not the page around it.
import type { TableRows } from "./packed-rows";
import { formatCount, rowIndex } from "./table-data";
import { chartColumns, columnOf, linearTicks, logRange, logTicks, type ChartColumns } from "./chart-columns";
import { nextTask } from "./packed-rows";

// The room around the plot: the axis of the ways with its title at the
// left, the targets' axis below.
const axisWidth = 108;
const pad = { top: 16, right: 24, bottom: 80 };
const tickFont = '12px system-ui, -apple-system, "Segoe UI", Roboto, sans-serif';
const labelFont = 'bold 12px system-ui, -apple-system, "Segoe UI", Roboto, sans-serif';

interface Colours {
  line: string;
  least: string;
  band: string;
  unreached: string;
  axis: string;
  grid: string;
}

interface Plot {
  left: number;
  top: number;
  width: number;
  height: number;
  x(value: number): number; // target to pixel
  y(value: number): number; // ways to pixel
  value(left: number): number; // pixel (from the plot's left) to target
  ways: [number, number]; // the range of the ways' axis
}

export class WaysChart {
  private readonly canvas = document.createElement("canvas");
  private readonly over = document.createElement("div");
  private readonly crossX = document.createElement("div");
  private readonly crossY = document.createElement("div");
  private rows: TableRows | null = null;
  private columns: ChartColumns | null = null;
  private plot: Plot | null = null;
  private from = 0;
  private to = 0;
  private log = false;
  private width = 0; // the host's width as last observed
  private sized = ""; // the canvas's size as set: "width x height @ ratio"
  private colours: Colours;
  private drawing = 0; // the drawing that is wanted; an older one gives up

  constructor(
    private readonly host: HTMLElement,
    private readonly hover: (text: string) => void,
    private readonly pick: (target: number) => void,
  ) {
    host.classList.add("plot-host");
    this.canvas.className = "plot";
    this.canvas.setAttribute("aria-hidden", "true");
    this.over.className = "plot-over";
    this.over.hidden = true;
    this.crossX.className = "plot-cross x";
    this.crossY.className = "plot-cross y";
    this.crossX.hidden = this.crossY.hidden = true;
    this.over.append(this.crossX, this.crossY);
    host.append(this.canvas, this.over);
    // What a first drawing would otherwise do in its task, done before any
    // table comes: the colours read (a read of the page's style forces its
    // styles to be worked out, and after a table is shown much of the page
    // has changed), the fonts of its labels looked up, and the canvas sized
    // to the chart's width.
    this.colours = this.readColours();
    const ctx = this.canvas.getContext("2d");
    for (const font of [tickFont, labelFont]) {
      if (!ctx) break;
      ctx.font = font;
      ctx.measureText("-0123456789,");
    }
    new ResizeObserver((entries) => {
      const width = Math.round(entries[entries.length - 1].contentRect.width);
      if (width === this.width) return;
      this.width = width;
      if (this.columns) void this.draw();
      else if (width > 0) this.sizeCanvas(this.size());
    }).observe(host);
    // The colours follow the light or dark scheme.
    matchMedia("(prefers-color-scheme: dark)").addEventListener("change", () => {
      this.colours = this.readColours();
      if (this.columns) void this.draw();
    });
    this.over.addEventListener("mousemove", (event) => this.moved(event.offsetX, event.offsetY));
    this.over.addEventListener("mouseleave", () => {
      this.crossX.hidden = this.crossY.hidden = true;
      this.hover("");
    });
    this.over.addEventListener("click", (event) => {
      const target = this.targetAt(event.offsetX);
      if (target !== null) this.pick(target);
    });
  }

  // Resolves once the rows are drawn (or a later drawing has taken over).
  show(rows: TableRows, from: number, to: number, log: boolean): Promise<void> {
    this.rows = rows;
    this.from = from;
    this.to = to;
    this.log = log;
    return this.draw();
  }

  setLog(log: boolean): void {
    if (log === this.log) return;
    this.log = log;
    if (this.columns) void this.draw();
  }

  describe(target: number): string {
    const rows = this.rows;
    const i = rows ? rowIndex(rows.targets, target) : -1;
    if (!rows || i < 0) return `Target ${target}: not reached`;
    const ways = rows.ways[i];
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
    // Before the first observation: the one read of the host's width.
    if (this.width === 0) this.width = Math.round(this.host.clientWidth);
    const width = Math.max(200, this.width);
    return { width, height: Math.max(220, Math.min(360, Math.round(width * 0.45))) };
  }

  private targetAt(left: number): number | null {
    if (!this.plot || left < 0) return null;
    const x = Math.round(this.plot.value(left));
    return Math.max(this.from, Math.min(this.to, x));
  }

  private moved(left: number, top: number): void {
    const plot = this.plot;
    if (!plot) return;
    this.crossX.hidden = this.crossY.hidden = false;
    this.crossX.style.transform = `translateX(${Math.round(left)}px)`;
    this.crossY.style.transform = `translateY(${Math.round(top)}px)`;
    const target = this.targetAt(left);
    this.hover(target === null ? "" : this.describeColumn(target));
  }

  // The columns in a task of their own (one walk over the rows), then the
  // canvas drawn in the next.
  private async draw(): Promise<void> {
    const drawing = ++this.drawing;
    await nextTask();
    if (drawing !== this.drawing) return;
    const size = this.size();
    const rows = this.rows;
    if (!rows) return;
    const columns = chartColumns(
      rows.targets,
      rows.ways,
      this.from,
      this.to,
      size.width - axisWidth - pad.right,
      0,
    );
    await nextTask();
    if (drawing !== this.drawing) return;
    this.columns = columns;
    this.paint(size, columns);
  }

  private readColours(): Colours {
    const style = getComputedStyle(this.host);
    const colour = (name: string, fallback: string) => style.getPropertyValue(name).trim() || fallback;
    return {
      line: colour("--chart-line", "#1d4f91"),
      least: colour("--chart-least", "#5b84c4"),
      band: colour("--chart-band", "rgba(29, 79, 145, 0.2)"),
      unreached: colour("--chart-unreached", "#d00000"),
      axis: colour("--chart-axis", "#1a1a1a"),
      grid: colour("--chart-grid", "rgba(0, 0, 0, 0.12)"),
    };
  }

  // The canvas at the size given (for the screen's pixel ratio, which it returns).
  private sizeCanvas({ width, height }: { width: number; height: number }): number {
    const ratio = window.devicePixelRatio || 1;
    const key = `${width}x${height}@${ratio}`;
    if (key !== this.sized) {
      this.sized = key;
      this.canvas.width = Math.round(width * ratio);
      this.canvas.height = Math.round(height * ratio);
      this.canvas.style.width = `${width}px`;
      this.canvas.style.height = `${height}px`;
    }
    return ratio;
  }

  private paint(size: { width: number; height: number }, columns: ChartColumns): void {
    // Everything read before anything is written.
    const colours = this.colours;
    const ratio = this.sizeCanvas(size);
    const { width, height } = size;
    const plot = this.layout(width, height, columns);
    this.plot = plot;
    const over = this.over.style;
    over.left = `${plot.left}px`;
    over.top = `${plot.top}px`;
    over.width = `${plot.width}px`;
    over.height = `${plot.height}px`;
    this.over.hidden = false;
    const ctx = this.canvas.getContext("2d");
    if (!ctx) return;
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.clearRect(0, 0, width, height);
    this.paintAxes(ctx, plot, colours);
    ctx.save();
    ctx.beginPath();
    ctx.rect(plot.left, plot.top, plot.width, plot.height);
    ctx.clip();
    this.paintSeries(ctx, plot, columns, colours);
    ctx.restore();
  }

  private layout(width: number, height: number, columns: ChartColumns): Plot {
    const left = axisWidth;
    const top = pad.top;
    const plotWidth = width - axisWidth - pad.right;
    const plotHeight = height - pad.top - pad.bottom;
    const [x0, x1] = this.from === this.to ? [this.from - 1, this.to + 1] : [this.from, this.to];
    let most = 0;
    let least = Infinity;
    for (let c = 0; c < columns.most.length; ++c) {
      most = Math.max(most, columns.most[c] ?? 0);
      least = Math.min(least, columns.least[c] ?? Infinity);
    }
    const ways: [number, number] = this.log
      ? logRange(least === Infinity ? 1 : least, most)
      : [0, Math.max(1, most) * 1.05];
    const [y0, y1] = this.log ? ways.map(Math.log10) : ways;
    const scale = (v: number) => (this.log ? Math.log10(Math.max(v, 1e-300)) : v);
    return {
      left,
      top,
      width: plotWidth,
      height: plotHeight,
      x: (v) => left + ((v - x0) / (x1 - x0)) * plotWidth,
      y: (v) => top + plotHeight - ((scale(v) - y0) / (y1 - y0)) * plotHeight,
      value: (px) => x0 + (px / plotWidth) * (x1 - x0),
      ways,
    };
  }

  private paintAxes(ctx: CanvasRenderingContext2D, plot: Plot, colours: Colours): void {
    const { left, top, width, height } = plot;
    const bottom = top + height;
    ctx.font = tickFont;
    // The targets: labels far enough apart for the widest of them.
    const [x0, x1] = this.from === this.to ? [this.from - 1, this.to + 1] : [this.from, this.to];
    const widest = Math.max(ctx.measureText(String(x0)).width, ctx.measureText(String(x1)).width);
    const xs = linearTicks(x0, x1, width, Math.max(50, widest + 16));
    const ys = (this.log ? logTicks : linearTicks)(plot.ways[0], plot.ways[1], height, 30);
    // The grid.
    ctx.strokeStyle = colours.grid;
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (const t of xs) {
      const x = Math.round(plot.x(t)) + 0.5;
      ctx.moveTo(x, top);
      ctx.lineTo(x, bottom + 10);
    }
    for (const t of ys) {
      const y = Math.round(plot.y(t)) + 0.5;
      ctx.moveTo(left - 10, y);
      ctx.lineTo(left + width, y);
    }
    ctx.stroke();
    // The labels.
    ctx.fillStyle = colours.axis;
    ctx.textAlign = "center";
    ctx.textBaseline = "top";
    for (const t of xs) ctx.fillText(String(t), plot.x(t), bottom + 14);
    ctx.textAlign = "right";
    ctx.textBaseline = "middle";
    for (const t of ys) ctx.fillText(formatCount(t), left - 14, plot.y(t));
    ctx.font = labelFont;
    ctx.textAlign = "center";
    ctx.textBaseline = "bottom";
    ctx.fillText("Target", left + width / 2, bottom + pad.bottom - 18);
    ctx.save();
    ctx.translate(18, top + height / 2);
    ctx.rotate(-Math.PI / 2);
    ctx.textBaseline = "middle";
    ctx.fillText(this.log ? "Ways (log scale)" : "Ways", 0, 0);
    ctx.restore();
  }

  private paintSeries(
    ctx: CanvasRenderingContext2D,
    plot: Plot,
    columns: ChartColumns,
    colours: Colours,
  ): void {
    const { xs, most, least, marks } = columns;
    const n = xs.length;
    const banded = least.some((l, c) => l !== most[c]);
    const px = xs.map((x) => plot.x(x));
    // Runs of columns that reach something: a line is drawn within each.
    const runs = runsOf(most);
    if (banded) {
      ctx.fillStyle = colours.band;
      ctx.beginPath();
      for (const [a, b] of runs) {
        ctx.moveTo(px[a], plot.y(most[a] as number));
        for (let c = a + 1; c < b; ++c) ctx.lineTo(px[c], plot.y(most[c] as number));
        for (let c = b - 1; c >= a; --c) ctx.lineTo(px[c], plot.y(least[c] as number));
        ctx.closePath();
      }
      ctx.fill();
    }
    const line = (values: (number | null)[], stroke: string) => {
      ctx.strokeStyle = stroke;
      ctx.lineWidth = 1.5;
      ctx.lineJoin = "round";
      ctx.beginPath();
      for (const [a, b] of runs) {
        ctx.moveTo(px[a], plot.y(values[a] as number));
        for (let c = a + 1; c < b; ++c) ctx.lineTo(px[c], plot.y(values[c] as number));
      }
      ctx.stroke();
    };
    if (banded) line(least, colours.least);
    line(most, colours.line);
    // Points: at each target while they stand apart, else where a column
    // has no neighbour to draw a line to.
    const spaced = columns.single && 4 * n <= plot.width;
    const dots = (at: number[], y: (c: number) => number, radius: number, fill: string) => {
      if (at.length === 0) return;
      ctx.fillStyle = fill;
      ctx.beginPath();
      for (const c of at) {
        ctx.moveTo(px[c] + radius, y(c));
        ctx.arc(px[c], y(c), radius, 0, 2 * Math.PI);
      }
      ctx.fill();
    };
    const reached = (values: (number | null)[]) => (spaced ? present(values) : isolated(values));
    dots(reached(most), (c) => plot.y(most[c] as number), 2, colours.line);
    if (banded) dots(isolated(least), (c) => plot.y(least[c] as number), 2, colours.least);
    // The unreached: a thick mark along the bottom under each run of such
    // columns, a dot where a column stands alone (or every target is apart).
    const bottom = plot.top + plot.height - 2;
    ctx.strokeStyle = colours.unreached;
    ctx.lineWidth = 4;
    ctx.lineCap = "butt";
    ctx.beginPath();
    for (const [a, b] of runsOf(marks)) {
      if (b - a > 1) {
        ctx.moveTo(px[a], bottom);
        ctx.lineTo(px[b - 1], bottom);
      }
    }
    ctx.stroke();
    dots(spaced ? present(marks) : isolated(marks), () => bottom, 3, colours.unreached);
  }
}

// The runs [start, end) of indexes that hold a value.
function runsOf(values: readonly unknown[]): [number, number][] {
  const runs: [number, number][] = [];
  for (let c = 0; c < values.length;) {
    if (values[c] === null) {
      ++c;
      continue;
    }
    const start = c;
    while (c < values.length && values[c] !== null) ++c;
    runs.push([start, c]);
  }
  return runs;
}

// The indexes that hold a value.
function present(values: readonly unknown[]): number[] {
  return values.flatMap((v, c) => (v === null ? [] : [c]));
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
