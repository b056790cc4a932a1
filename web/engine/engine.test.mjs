// The page's engine under node against the native engine and command:
//   NUMERAST_ENGINE=.../numerast-engine.mjs NUMERAST_SOLVE=.../numerast-solve \
//     node --test web/engine/engine.test.mjs
// (tools/cross-check.sh wasm runs it).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const enginePath = process.env.NUMERAST_ENGINE;
const solvePath = process.env.NUMERAST_SOLVE;
if (!enginePath || !solvePath) throw new Error('set NUMERAST_ENGINE and NUMERAST_SOLVE');
const { default: createEngine } = await import(pathToFileURL(enginePath).href);

// The page compiles the module once and hands it to each worker's engine.
const wasmModule = await WebAssembly.compile(readFileSync(enginePath.replace(/\.mjs$/, '.wasm')));
const engine = await createEngine({ wasmModule });

function solve(...args) {
  return execFileSync(solvePath, args, { encoding: 'utf8', maxBuffer: 1 << 28 });
}
const rules = { exact: false, leadingMinus: true, signs: '+-*/', fullList: false };

test('defaults are those of search/defaults.h, with every sign', () => {
  const header = readFileSync(new URL('../../search/defaults.h', import.meta.url), 'utf8');
  const constant = (name) => {
    const found = header.match(new RegExp(`\\b${name} = ("?)(-?\\w+)\\1;`));
    assert.ok(found, `${name} in search/defaults.h`);
    return found[1] ? found[2] : Number(found[2]);
  };
  const defaults = engine.defaults();
  assert.deepEqual(defaults, {
    digits: constant('DefaultDigits'),
    digitCount: constant('DefaultDigitCount'),
    target: constant('DefaultTarget'),
    from: constant('DefaultTableFrom'),
    to: constant('DefaultTableTo'),
    signs: '+-*/',
    parallelDigits: constant('ParallelDigits'),
  });
  assert.equal(engine.checkInput(defaults.digits, defaults.digitCount), null);
});

test('textToInt reads as the window does', () => {
  // The values the native TextToInt gives (tests/text_to_int_test.cpp).
  const cases = [
    ['$1F', 31, true], ['0x64', 100, true], ['+7', 7, true], ['250', 250, true],
    ['-7', -7, true], [' 7', 7, true], ['7 ', 7, false], ['12a', 12, false],
    ['abc', 0, false], ['', 0, false], ['x1F', 31, true], ['-$10', 0, false],
    ['2147483648', -2147483648, false], ['-2147483648', -2147483648, true],
    ['$80000000', -2147483648, true], ['-', 0, false], ['0x', 0, false], ['+-5', 0, false],
    ['1.5', 1, false], ['5\u00b2', 5, false], ['4\u00002', 4, false],
    ['9999999999', 999999999, false], ['-2147483649', 2147483647, false],
  ];
  for (const [text, value, valid] of cases) {
    const read = engine.textToInt(text);
    assert.deepEqual({ value: read.value, valid: read.valid }, { value, valid }, JSON.stringify(text));
    assert.equal(read.end === 'whole', valid, JSON.stringify(text));
  }
  // Where the reading ended tells no number and a number too large from one
  // followed by other characters.
  for (const [text, end] of [
    ['abc', 'no-number'], ['-$10', 'no-number'], ['１２３', 'no-number'], ['12a', 'other'],
    ['7 ', 'other'], ['2147483648', 'too-large'], ['99999999999abc', 'too-large'],
  ]) {
    assert.equal(engine.textToInt(text).end, end, JSON.stringify(text));
  }
});

test('checkInput refuses as the window does', () => {
  assert.equal(engine.checkInput('123456', 6), null);
  assert.equal(engine.checkInput('12a456', 6).field, 'digits');
  assert.equal(engine.checkInput('123', 6).field, 'digits');
  assert.equal(engine.checkInput('1234567890', 10).field, 'count');
  assert.equal(engine.checkInput('123', 0).field, 'count');
  assert.match(engine.checkInput('12a456', 6).reason, /\S/);
});

// The engines of the page's workers, one instance each (they share no
// memory), made as needed.
const engines = [engine];
async function enginesFor(count) {
  while (engines.length < count) engines.push(await createEngine({ wasmModule }));
  return engines.slice(0, count);
}

// The lines of a run as the page's workers list them: the plan's units for
// workers workers run in its hand-out order, a few units in a row on each
// worker's own engine; the answers of a split's pieces taken from each
// engine after its units, and the split listed, once all its pieces have
// ended, by the next worker in turn from all their blocks; each split's
// lines put back in the run's order.
function planLines(settings, workers, apart, onPump = () => {}) {
  const plan = engine.plan(settings, workers);
  const bySplit = [];
  const blocks = new Map(); // by split in pieces: the blocks with its pieces' answers
  const ended = new Map();
  const row = 3;
  for (let at = 0, turn = 0; at < plan.length; at += row, ++turn) {
    const worker = apart[turn % apart.length];
    const given = plan.slice(at, at + row);
    for (const unit of given) {
      const lines = (bySplit[unit.split] ??= []);
      const listed = worker.runUnit(settings, workers, unit.index, (line) => lines.push(line), onPump);
      assert.equal(listed, unit.pieces === 1, 'a whole split lists its lines, a piece nothing');
    }
    const block = worker.takeAnswers(settings, workers);
    const pieces = given.filter((unit) => unit.pieces > 1);
    if (pieces.length === 0) assert.equal(block.length, 0, 'no pieces, no answers');
    for (const split of new Set(pieces.map((unit) => unit.split))) {
      if (!blocks.has(split)) blocks.set(split, []);
      blocks.get(split).push(block);
    }
    for (const unit of pieces) {
      ended.set(unit.split, (ended.get(unit.split) ?? 0) + 1);
      if (ended.get(unit.split) < unit.pieces) continue;
      const lister = apart[(turn + 1) % apart.length];
      lister.listSplit(settings, workers, unit.split, blocks.get(unit.split), (line) => bySplit[unit.split].push(line), onPump);
    }
  }
  return bySplit.flat();
}

test("the plan's units, on one engine per worker with pieces' answers joined, give the run's lines", async () => {
  const withNine = process.env.NUMERAST_NINE === '1';
  for (const [digits, target, more, args] of [
    ['123456', 100, {}, []],
    ['1234567', 0, {}, []],
    ['1234567', 0, { exact: true }, ['--exact']],
    ['12345678', 100, {}, []],
    ['12345678', 0, {}, []],
    ['87654321', -3, { exact: true, leadingMinus: false }, ['--exact', '--no-leading-minus']],
    ['12345678', 10, { fullList: true }, ['--full-list']],
    ['98765432', 24, { signs: '*/+' }, ['--signs', '*/+']],
    // The heaviest split of a nine-digit run for target 0 (NUMERAST_NINE=1: minutes under node).
    ...(withNine ? [['123456789', 0, {}, []]] : []),
  ]) {
    const settings = { ...rules, ...more, digits, target };
    const expected = solve(...args, '--', digits, String(target));
    for (const workers of [1, 2, 3, 7]) {
      const plan = engine.plan(settings, workers);
      const splits = engine.splitCount(digits.length);
      // Every split once, whole or in all its pieces in a row.
      const covered = [];
      for (const unit of [...plan].sort((a, b) => a.index - b.index)) {
        assert.ok(unit.weight > 0);
        if (unit.piece === 0) covered.push(unit.split);
        assert.ok(unit.piece < unit.pieces);
      }
      assert.deepEqual(covered, Array.from({ length: splits }, (_, i) => i), 'every split once, in order');
      if (workers === 1) {
        assert.deepEqual(plan.map((unit) => unit.index), plan.map((_, i) => i), "one worker: the run's order");
        assert.ok(plan.every((unit) => unit.pieces === 1), 'one worker: whole splits');
      }
      if (workers > 1 && digits.length === 8 && !more.fullList && !more.signs) {
        assert.ok(plan.some((unit) => unit.pieces > 1), 'a heavy split in pieces');
      }
      let pumps = 0;
      const lines = planLines(settings, workers, await enginesFor(workers), (signs) => {
        assert.ok(signs >= 0 && signs <= 100);
        ++pumps;
      });
      assert.deepEqual(lines, expected.split('\n').slice(0, -1), `${args} ${digits} ${target} on ${workers}`);
      assert.ok(pumps > 0);
    }
  }
  // Answers of another split, or cut short, are refused.
  const settings = { ...rules, digits: '12345678', target: 0 };
  const piece = engine.plan(settings, 2).find((unit) => unit.pieces > 1);
  engine.runUnit(settings, 2, piece.index, () => {}, () => {});
  const block = engine.takeAnswers(settings, 2);
  assert.ok(block.length > 0);
  assert.equal(engine.takeAnswers(settings, 2).length, 0, 'taken once');
  assert.throws(() => engine.listSplit(settings, 2, piece.split, [block.subarray(0, block.length - 1)], () => {}, () => {}), /answers/);
  assert.throws(() => engine.listSplit(settings, 2, 256, [block], () => {}, () => {}), /split/);
  // The heaviest split of nine digits goes in pieces for several workers.
  const nine = engine.plan({ ...rules, digits: '123456789', target: 0 }, 2);
  assert.ok(nine.filter((unit) => unit.split === 255).length >= 16);
  assert.equal(engine.splitCount(9), 256);
  const bad = { ...rules, digits: '12a', target: 1 };
  assert.throws(() => engine.plan(bad, 2));
  assert.throws(() => engine.runUnit(bad, 2, 0, () => {}, () => {}));
  assert.throws(() => engine.runUnit({ ...rules, digits: '123', target: 1 }, 2, 4, () => {}, () => {}));
  assert.throws(() => engine.plan({ ...rules, digits: '123', target: 1 }, 0));
});

test('tablePart and joinTable give the command rows', () => {
  const request = { ...rules, digits: '1234567', from: 0, to: 1000 };
  const tsv = solve('--format', 'tsv', '--', '1234567', '0..1000');
  for (const parts of [1, 2, 3]) {
    const blocks = [];
    for (let part = parts - 1; part >= 0; --part) {
      let last = 0;
      blocks.push(engine.tablePart(request, part, parts, (fraction) => {
        assert.ok(fraction >= last && fraction <= 1);
        last = fraction;
      }));
    }
    const rows = engine.joinTable(request, blocks);
    assert.equal(engine.formatRows(request, rows, 'tsv'), tsv, `${parts} parts`);
  }
  const rows = engine.joinTable(request, [engine.tablePart(request, 0, 1, () => {})]);
  assert.equal(engine.formatRows(request, rows, 'json'),
               solve('--format', 'json', '--', '1234567', '0..1000'));
  const csv = engine.formatRows(request, rows, 'csv').split('\r\n');
  assert.equal(csv[0], 'Target,Ways,First line');
  assert.equal(csv.slice(1).filter(Boolean).map((line) => line.split(',').join('\t') + '\n').join(''),
               tsv);
  assert.equal(engine.formatRows(request, [{ target: 5, ways: 2000, line: 'a,"b"' }], 'csv'),
               'Target,Ways,First line\r\n5,2000,"a,""b"""\r\n');
  const summary = spawnSync(solvePath, ['--summary', '1234567', '0..1000'], {
    encoding: 'utf8' }).stderr;
  assert.equal(engine.summary(request, rows, 0.25).replace(/, [0-9.]+ s$/, ''),
               summary.trim().replace(/^numerast-solve: /, '').replace(/, [0-9.]+ s$/, ''));
  // Blocks of another request, or not all of them, are refused.
  const half = engine.tablePart(request, 0, 2, () => {});
  assert.throws(() => engine.joinTable(request, [half]), /parts/);
  assert.throws(() => engine.joinTable({ ...request, to: 999 }, [half,
    engine.tablePart(request, 1, 2, () => {})]), /parts/);
});

test('tables with other rules and nearest targets agree with the command', () => {
  const request = { ...rules, digits: '1234567', from: -200, to: 200, exact: true,
                    leadingMinus: false, signs: '+*/' };
  const blocks = [0, 1].map((part) => engine.tablePart(request, part, 2, () => {}));
  assert.equal(engine.formatRows(request, engine.joinTable(request, blocks), 'tsv'),
               solve('--exact', '--no-leading-minus', '--signs', '+*/', '--format', 'tsv', '--',
                     '1234567', '-200..200'));
  assert.deepEqual(engine.nearest({ ...rules, digits: '123', from: 0, to: 0 }, 100), [36]);
  assert.deepEqual(engine.nearest({ ...rules, digits: '123', from: 0, to: 0 }, 6), [6]);
});

test('tableView: the unreached targets of a range and the scale of the ways', () => {
  const rows = [
    { target: -2, ways: 15, line: '((-((1+2)+3))+4)' },
    { target: 0, ways: 25, line: '(((-12)/3)+4)' },
    { target: 1, ways: 15, line: '(12/(3*4))' },
    { target: 5, ways: 2000, line: 'a,"b"' },
  ];
  const request = { ...rules, digits: '1234', from: -3, to: 6 };
  assert.deepEqual(engine.tableView(request, rows, 100),
                   { logScale: true, unreached: [-3, -1, 2, 3, 4, 6], unreachedTotal: 6 });
  assert.deepEqual(engine.tableView(request, rows, 2).unreached, [-3, -1]);
  assert.deepEqual(engine.tableView({ ...request, from: -2147483648, to: 2147483647 }, [], 2),
                   { logScale: false, unreached: [-2147483648, -2147483647], unreachedTotal: 2 ** 32 });
  assert.deepEqual(engine.tableView({ ...request, from: -2, to: 1 }, rows.slice(0, 3), 10),
                   { logScale: false, unreached: [-1], unreachedTotal: 1 });
  const ways = (...counts) => counts.map((count, i) => ({ target: i, ways: count, line: '' }));
  const log = (counts) => engine.tableView({ ...request, from: 0, to: 9 }, ways(...counts), 0).logScale;
  assert.equal(log([1, 100]), false);
  assert.equal(log([1, 101]), true);
});

// The script reads the row layout and the flag bits from the engine: rows
// at the ends of each field's range, and lines in several UTF-8 lengths,
// come back from the engine as they went in, and each rule reaches it.
test('rows and rules cross between the script and the engine unchanged', () => {
  const rows = [
    { target: -2147483648, ways: 2 ** 53 - 1, line: '' },
    { target: -1, ways: 0, line: 'é' },
    { target: 0, ways: 1, line: '((1+2)*3)' },
    { target: 2147483647, ways: 2 ** 32 + 1, line: '\u20ac\u{1F600}' + 'x'.repeat(300) },
  ];
  const request = { ...rules, digits: '123', from: -2147483648, to: 2147483647 };
  assert.deepEqual(JSON.parse(`[${engine.formatRows(request, rows, 'json').trim().split('\n').join(',')}]`)
                     .map(({ target, count, line }) => ({ target, ways: count, line })), rows);
  assert.equal(engine.tableView(request, rows, 0).unreachedTotal, 2 ** 32 - rows.length);
  assert.throws(() => engine.formatRows(request, [{ target: 2 ** 31, ways: 1, line: '' }], 'tsv'),
                RangeError);
  assert.throws(() => engine.formatRows(request, [{ target: 1, ways: 0.5, line: '' }], 'tsv'),
                /rows cannot be read/);
  // Rows from the engine read back as the engine wrote them.
  const table = { ...rules, digits: '123', from: -100, to: 100 };
  const joined = engine.joinTable(table, [engine.tablePart(table, 0, 1, () => {})]);
  assert.equal(engine.formatRows(table, joined, 'tsv'), solve('--format', 'tsv', '--', '123', '-100..100'));
  // Each rule on its own changes what the engine lists, as the command's option does.
  const waysOf = (digits, target, settings) => {
    const one = { ...rules, ...settings, digits, from: target, to: target };
    return engine.joinTable(one, [engine.tablePart(one, 0, 1, () => {})])[0]?.ways ?? 0;
  };
  for (const [settings, option, digits, target] of [
    [{}, [], '1234', 10],
    [{ fullList: true }, ['--full-list'], '1234', 10],
    [{ leadingMinus: false }, ['--no-leading-minus'], '1234', 10],
    [{ exact: true }, ['--exact'], '1234567', 0],
    [{}, [], '1234567', 0],
    [{ uncut: true }, ['--uncut'], '123', 123],
    [{}, [], '123', 123],
  ]) {
    const lines = solve(...option, '--', digits, String(target)).split('\n').length - 1;
    assert.equal(waysOf(digits, target, settings), lines, `${option} ${digits} ${target}`);
  }
});

test('formatLines writes the lines as the command does with --format and --brackets', () => {
  for (const [args, settings] of [
    [['123456', '100'], {}],
    [['--exact', '--', '1234567', '100'], { exact: true }],
    [['--signs', '+*', '--no-leading-minus', '--', '123456', '21'], { signs: '+*', leadingMinus: false }],
    [['--uncut', '--', '123', '123'], { uncut: true }],
    [['--full-list', '--', '1234', '10'], { fullList: true }],
  ]) {
    const digits = args.at(-2);
    const target = Number(args.at(-1));
    const lines = planLines({ ...rules, ...settings, digits, target }, 1, [engine]);
    assert.equal(lines.map((line) => `${line}\n`).join(''), solve(...args), args.join(' '));
    for (const minimal of [false, true]) {
      const more = minimal ? ['--brackets', 'minimal'] : [];
      assert.equal(engine.formatLines(lines, target, minimal, 'lines'), solve(...more, ...args));
      assert.equal(engine.formatLines(lines, target, minimal, 'tsv'), solve('--format', 'tsv', ...more, ...args));
      // The same from and to UTF-8, as the page keeps a run's lines.
      const text = new TextEncoder().encode(lines.map((line) => `${line}\n`).join(''));
      for (const format of ['lines', 'tsv']) {
        const bytes = engine.formatLineBytes(text, target, minimal, format);
        assert.ok(bytes instanceof Uint8Array);
        assert.equal(new TextDecoder().decode(bytes), engine.formatLines(lines, target, minimal, format));
      }
    }
  }
  assert.equal(engine.formatLines([], 1, false, 'tsv'), '');
  assert.equal(engine.formatLineBytes(new Uint8Array(0), 1, false, 'tsv').length, 0);
  assert.throws(() => engine.formatLines(['1'], 1, false, 'json'));
});

test('explainLine gives the steps of a line, the last with its exact value', () => {
  const steps = engine.explainLine('((1+(2/3))*(4+56))', false);
  assert.deepEqual(steps.map((s) => [s.part, s.left, s.sign, s.right, s.exact, s.approx]), [
    ['(2/3)', '2', '/', '3', '2/3', '0.666666666666666666685'],
    ['(1+(2/3))', '1', '+', '2/3', '5/3', '1.66666666666666666674'],
    ['(4+56)', '4', '+', '56', '60', ''],
    ['((1+(2/3))*(4+56))', '5/3', '*', '60', '100', '100.000000000000000007'],
  ]);
  assert.equal(engine.explainLine('((1+(2/3))*(4+56))', true).at(-1).part, '(1+2/3)*(4+56)');
  assert.deepEqual(engine.explainLine('(-7)', false), [
    { part: '(-7)', left: '0', sign: '-', right: '7', exact: '-7', approx: '' },
  ]);
  assert.throws(() => engine.explainLine('(1+', false), /not a line/);
});
