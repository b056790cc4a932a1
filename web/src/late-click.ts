// The one button of a view reads "Stop" during a run and "Run" after it. A
// click aimed at "Stop" may land just after the run has ended on its own
// (the caption changed under the pointer or after the key was pressed):
// such a click is not a request for a new run.
export class LateClick {
  // Longer than the time from seeing a caption to a click landing.
  static readonly graceMs = 500;
  private endedAt = -Infinity;

  // The run ended on its own now.
  ended(at = performance.now()): void {
    this.endedAt = at;
  }

  // Whether a click at `at` (an event's timeStamp) was meant for the Stop
  // that was showing.
  meantForStop(at: number): boolean {
    return at - this.endedAt < LateClick.graceMs;
  }
}
