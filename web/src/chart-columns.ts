// What the chart draws: one column per pixel (or per target, when the range
// is narrower than the chart), each with the least and the most ways of the
// reached targets in it and whether a target in it is not reached. The
// columns are worked out in one walk over the rows, so that a range of four
// billion targets costs no more to draw than its rows and the chart's width.

export interface ChartColumns {
  xs: number[]; // the middle target of each column
  most: (number | null)[]; // null where no target of the column is reached
  least: (number | null)[];
  marks: (number | null)[]; // bottom where a target of the column is not reached, else null
  firsts: number[]; // each column's first target
  lasts: number[]; // each column's last target
  single: boolean; // every column is one target
}

// Rows sorted by target (their targets and ways), all within from..to; at
// most `columns` columns.
export function chartColumns(
  targets: ArrayLike<number>,
  ways: ArrayLike<number>,
  from: number,
  to: number,
  columns: number,
  bottom: number,
): ChartColumns {
  const span = to - from + 1;
  const n = Math.max(1, Math.min(Math.floor(columns), span));
  const out: ChartColumns = {
    xs: [],
    most: [],
    least: [],
    marks: [],
    firsts: [],
    lasts: [],
    single: n === span,
  };
  let r = 0;
  for (let c = 0; c < n; ++c) {
    const first = from + Math.floor((c * span) / n);
    const last = from + Math.floor(((c + 1) * span) / n) - 1;
    let most = -Infinity;
    let least = Infinity;
    let reached = 0;
    for (; r < targets.length && targets[r] <= last; ++r) {
      const w = ways[r];
      if (w > most) most = w;
      if (w < least) least = w;
      ++reached;
    }
    out.xs.push(first + (last - first) / 2);
    out.firsts.push(first);
    out.lasts.push(last);
    out.most.push(reached > 0 ? most : null);
    out.least.push(reached > 0 ? least : null);
    out.marks.push(reached < last - first + 1 ? bottom : null);
  }
  return out;
}

// The column of a target (the columns' firsts ascending); -1 outside them.
export function columnOf(columns: ChartColumns, target: number): number {
  const { firsts, lasts } = columns;
  let lo = 0;
  let hi = firsts.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (target < firsts[mid]) hi = mid - 1;
    else if (target > lasts[mid]) lo = mid + 1;
    else return mid;
  }
  return -1;
}

// The grid lines and labels of a log scale: the powers of ten only (the
// steps between them, drawn too, would run together into bands).
export function decadesOnly(splits: number[]): (number | null)[] {
  return splits.map((v) => (v > 0 && Math.abs(Math.log10(v) - Math.round(Math.log10(v))) < 1e-9 ? v : null));
}

// The ticks of a linear axis over lo..hi drawn `pixels` long: whole steps of
// 1, 2 or 5 times a power of ten, at least `spacing` pixels apart.
export function linearTicks(lo: number, hi: number, pixels: number, spacing: number): number[] {
  const span = hi - lo;
  if (!(span > 0) || pixels <= 0) return [lo];
  const least = (span * spacing) / pixels;
  let step = 1;
  for (let mag = 1; step < least; mag *= 10) {
    step = [1, 2, 5, 10].map((m) => m * mag).find((s) => s >= least) ?? 10 * mag;
  }
  const ticks: number[] = [];
  for (let t = Math.ceil(lo / step) * step; t <= hi; t += step) ticks.push(t);
  return ticks;
}

// The range of a log axis: whole decades around the ways (at least one).
export function logRange(least: number, most: number): [number, number] {
  const lo = 10 ** Math.floor(Math.log10(Math.max(1, least)));
  const hi = 10 ** Math.ceil(Math.log10(Math.max(1, most)));
  return [lo, hi > lo ? hi : lo * 10];
}

// The ticks of a log axis over lo..hi (decades): its powers of ten, every
// other one (or fewer) where they would stand closer than `spacing` pixels.
export function logTicks(lo: number, hi: number, pixels: number, spacing: number): number[] {
  const decades: number[] = [];
  for (let v = lo; v <= hi * 1.000001; v *= 10) decades.push(Math.round(v));
  const every = Math.max(1, Math.ceil((spacing * (decades.length - 1)) / Math.max(1, pixels)));
  return decadesOnly(decades).filter((v, i): v is number => v !== null && i % every === 0);
}
