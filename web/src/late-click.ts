// The one button of a view reads "Stop" during a run and "Run" after it. A
// click aimed at "Stop" may land just after the run has ended on its own
// (the caption changed under the pointer, or the click waited in the
// page's queue while the run's last task ran): such a click is not a
// request for a new run. What counts is what the button read when it was
// pressed (the pointer went down on it, or the key that clicks it), told by
// the events' own times, not by how soon after the run the click came: a
// click pressed on "Run" starts a run however soon it follows one.
export class LateClick {
  private stopFrom = Infinity; // when the button last came to read "Stop"
  private stopUntil = -Infinity; // and when it read its idle caption again
  private pressedAt: number | null = null; // the press of the click to come

  // Watches the presses of the button.
  watch(button: HTMLElement): void {
    button.addEventListener("pointerdown", (event) => this.pressed(event.timeStamp));
    // A pointer that leaves the button before it is released clicks nothing.
    button.addEventListener("pointerleave", () => (this.pressedAt = null));
    button.addEventListener("keydown", (event) => {
      if (event.key === "Enter" || event.key === " ") this.pressed(event.timeStamp);
    });
  }

  pressed(at: number): void {
    this.pressedAt = at;
  }

  // The button came to read "Stop" (a run started) at `at`.
  started(at = performance.now()): void {
    this.stopFrom = at;
    this.stopUntil = Infinity;
  }

  // The button read its idle caption again at `at`.
  ended(at = performance.now()): void {
    if (this.stopUntil === Infinity) this.stopUntil = at;
  }

  // Whether a click at `at` (its event's time), arriving when no run goes
  // on, was pressed while the button read "Stop".
  meantForStop(at: number): boolean {
    const press = this.pressedAt !== null && this.pressedAt <= at ? this.pressedAt : at;
    this.pressedAt = null;
    return press >= this.stopFrom && press < this.stopUntil;
  }
}
