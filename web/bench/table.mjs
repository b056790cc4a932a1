// The benchmarks' figures as a table: rows of [what, figure, goal, met], or
// of the columns HEAD names.
export function printTable(rows, head = ["what", "figure", "goal", "met"]) {
  const widths = head.map((title, c) => Math.max(...rows.map((r) => r[c].length), title.length));
  const line = (cells) => "| " + cells.map((cell, c) => cell.padEnd(widths[c])).join(" | ") + " |";
  console.log(line(head));
  console.log("|" + widths.map((w) => "-".repeat(w + 2)).join("|") + "|");
  for (const r of rows) console.log(line(r));
}
