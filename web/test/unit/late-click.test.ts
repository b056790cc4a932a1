import { test } from "node:test";
import assert from "node:assert/strict";
import { LateClick } from "../../src/late-click";

// A run shows "Stop" from 100 to 400 (ms); each case: when the button was
// pressed (null: no press seen, as for Enter in a field or a script's
// click), when its click came, and whether that click was meant for Stop.
const cases: [string, number | null, number, boolean][] = [
  ["pressed on Stop, the click lands after the run ended", 390, 405, true],
  ["a click queued while Stop showed, run after the end", null, 399, true],
  ["pressed on Run at once after the run ended", 401, 402, false],
  ["pressed on Run long after", 5000, 5010, false],
  ["Enter in a field just after the run", null, 401, false],
  ["pressed before the run started", 50, 405, false],
];

test("a click counts as Stop's by what the button read when it was pressed", () => {
  for (const [what, pressed, at, meant] of cases) {
    const late = new LateClick();
    late.started(100);
    late.ended(400);
    if (pressed !== null) late.pressed(pressed);
    assert.equal(late.meantForStop(at), meant, what);
  }
});

test("a press is used by one click only, and a new run starts afresh", () => {
  const late = new LateClick();
  late.started(100);
  late.pressed(200); // Stop pressed while the run goes on: the click stops it
  assert.equal(late.meantForStop(210), true);
  late.ended(210);
  assert.equal(late.meantForStop(3000), false, "Enter in a field later runs");
  late.started(3000);
  late.ended(3500);
  late.ended(9000); // a second end (a failure told after Stop) keeps the first
  assert.equal(late.meantForStop(3600), false);
  late.pressed(3400);
  assert.equal(late.meantForStop(3600), true);
});
