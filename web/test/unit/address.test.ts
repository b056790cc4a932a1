import { test } from "node:test";
import assert from "node:assert/strict";
import { readAddress, readSigns, reasons, writeAddress, type AddressState } from "../../src/address";
import { fieldDefaults } from "../../src/defaults";
import { checkInput, fakeEngine, textToInt } from "../fake-engine";

const defaults = fieldDefaults(fakeEngine);
const engine = { textToInt, checkInput };
const read = (search: string) => readAddress(search, defaults, engine);

test("the fields start from the engine's defaults with every rule at its usual setting", () => {
  assert.deepEqual(defaults, {
    solve: {
      count: "4",
      target: "-12",
      digits: "24680",
      fullList: false,
      exact: false,
      noLeadingMinus: false,
      signs: "+*",
      uncut: false,
      minimal: false,
    },
    targets: {
      digits: "24680",
      count: "4",
      from: "-50",
      to: "250",
      exact: false,
      noLeadingMinus: false,
      signs: "+*",
      uncut: false,
      fullList: false,
      minimal: false,
    },
  });
});

test("links fill the fields of their view and start a run only when every value is taken", () => {
  const cases: [string, Partial<AddressState> & { fields?: object; why?: string[] }][] = [
    ["", { view: "solve", run: false, fields: defaults.solve }],
    ["?view=targets", { view: "targets", run: false, fields: defaults.targets }],
    [
      "?digits=123456789&count=9&target=100&run=1",
      {
        view: "solve",
        run: true,
        fields: { ...defaults.solve, digits: "123456789", count: "9", target: "100" },
      },
    ],
    ["?target=$1F&full=1&run=1", { run: true, fields: { ...defaults.solve, target: "$1F", fullList: true } }],
    ["?target=0x64", { fields: { ...defaults.solve, target: "0x64" } }],
    [
      "?exact=1&nolead=1&signs=*%2B&uncut=1&brackets=minimal&run=1",
      {
        run: true,
        fields: {
          ...defaults.solve,
          exact: true,
          noLeadingMinus: true,
          signs: "+*",
          uncut: true,
          minimal: true,
        },
      },
    ],
    ["?view=targets&uncut=1&brackets=full", { fields: { ...defaults.targets, uncut: true } }],
    ["?brackets=few&run=1", { run: false, fields: defaults.solve, why: [`minimal:${reasons.brackets}`] }],
    ["?target=%2B7&run=0", { run: false, fields: { ...defaults.solve, target: "+7" } }],
    ["?target=12a&run=1", { run: false, why: ["target:" + reasons.wholeNumber] }],
    ["?target=2147483648", { why: ["target:" + reasons.wholeNumber] }],
    ["?count=abc&run=1", { run: false, why: ["count:Use 1 to 9 digits."] }],
    ["?count=0", { why: ["count:Use 1 to 9 digits."] }],
    // Digits are taken as typed; the run refuses them as it refuses typed digits.
    ["?digits=12a&run=1", { run: true, fields: { ...defaults.solve, digits: "12a" } }],
    ["?full=maybe", { why: ["fullList:" + reasons.flag] }],
    // A bad flag is refused beside its own control, and starts nothing.
    ["?full=yes&run=1", { run: false, why: ["fullList:" + reasons.flag] }],
    ["?run=2", { run: false, why: ["run:" + reasons.flag] }],
    ["?view=targets&exact=2&run=yes", { run: false, why: ["exact:" + reasons.flag, "run:" + reasons.flag] }],
    // A link's digits are kept whatever its count.
    [
      "?digits=123456789&count=0&target=100",
      {
        fields: { ...defaults.solve, digits: "123456789", count: "0", target: "100" },
        why: ["count:Use 1 to 9 digits."],
      },
    ],
    ["?digits=" + "1".repeat(101), { why: ["digits:" + reasons.tooLong], fields: defaults.solve }],
    ["?view=nowhere&run=1", { view: "solve", run: false, why: ["view:" + reasons.view] }],
    [
      "?view=targets&digits=123456789&count=9&from=-5&to=x10&exact=1&nolead=1&signs=%2B-&run=1",
      {
        view: "targets",
        run: true,
        fields: {
          ...defaults.targets,
          digits: "123456789",
          count: "9",
          from: "-5",
          to: "x10",
          exact: true,
          noLeadingMinus: true,
          signs: "+-",
        },
      },
    ],
    ["?view=targets&signs=", { why: ["signs:" + reasons.noSign] }],
    ["?view=targets&signs=%2Bx", { why: ["signs:" + reasons.signs] }],
    [
      "?view=targets&from=a&to=&run=1",
      { run: false, why: ["from:" + reasons.wholeNumber, "to:" + reasons.wholeNumber] },
    ],
  ];
  for (const [search, want] of cases) {
    const got = read(search);
    if (want.view) assert.equal(got.view, want.view, search);
    if (want.run !== undefined) assert.equal(got.run, want.run, search);
    if (want.fields) assert.deepEqual(got[got.view], want.fields, search);
    assert.deepEqual(
      got.problems.map((p) => `${p.field}:${p.reason}`),
      want.why ?? [],
      search,
    );
  }
});

test("an address written for a view reads back as the same fields", () => {
  const solve = {
    ...defaults.solve,
    count: "9",
    target: "-$1F",
    digits: "12 3&=?#",
    fullList: true,
    signs: "-/",
    uncut: true,
    minimal: true,
  };
  // Every sign is the usual rule: the Solve view's link leaves it out.
  assert.doesNotMatch(writeAddress("solve", { ...solve, signs: "+-*/" }), /signs=/);
  const back = read(writeAddress("solve", solve));
  assert.deepEqual(back.solve, solve);
  assert.equal(back.view, "solve");
  const targets = { ...defaults.targets, from: "-2147483648", to: "2147483647", signs: "*/", exact: true };
  const again = read(writeAddress("targets", targets));
  assert.equal(again.view, "targets");
  assert.deepEqual(again.targets, targets);
  assert.deepEqual(again.problems, []);
});

test("signs are read in their usual order, once each", () => {
  assert.equal(readSigns("/*-+"), "+-*/");
  assert.equal(readSigns("--"), "-");
  assert.equal(readSigns("^/+"), "+/^"); // ^ after the four, as the engine counts them
  assert.equal(readSigns(""), null);
  assert.equal(readSigns("+ "), null);
});

test("no address makes the reader throw, hang or start a run with a bad value", () => {
  const pieces = [
    "digits",
    "count",
    "target",
    "from",
    "to",
    "view",
    "targets",
    "run",
    "full",
    "signs",
    "exact",
    "nolead",
    "=",
    "&",
    "?",
    "%",
    "%2",
    "%ZZ",
    "%00",
    "%F0%9F%98%80",
    "+",
    "-",
    "$",
    "0x",
    "1",
    "9",
    "99999999999",
    "\u0000",
    "\uD800",
    " ",
    "#",
    ";",
    "__proto__",
    "constructor",
    "toString",
    "1".repeat(150),
  ];
  let random = 12345;
  const next = (n: number) => ((random = (random * 1103515245 + 12345) % 2147483648), random % n);
  for (let i = 0; i < 20000; ++i) {
    let search = next(2) ? "?" : "";
    const length = next(12);
    for (let j = 0; j < length; ++j) search += pieces[next(pieces.length)];
    const got = read(search);
    assert.ok(got.view === "solve" || got.view === "targets");
    for (const view of ["solve", "targets"] as const) {
      for (const [key, value] of Object.entries(got[view])) {
        assert.equal(
          typeof value,
          typeof (defaults[view] as unknown as Record<string, unknown>)[key],
          search,
        );
        if (typeof value === "string") assert.ok(value.length <= 100, search);
      }
    }
    if (got.run) {
      const fields = got[got.view] as unknown as Record<string, unknown>;
      for (const key of ["count", "target", "from", "to"]) {
        if (typeof fields[key] === "string") assert.ok(textToInt(fields[key] as string).valid, search);
      }
    }
    assert.ok(!Object.prototype.hasOwnProperty.call(Object.prototype, "digits"));
  }
});
