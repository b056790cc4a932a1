// @ts-check
// The engine as web/src/engine.d.ts describes it: added after Emscripten's
// module factory (NumerastCore), which it instantiates from a compiled
// WebAssembly.Module (passed in, or compiled here from numerast-engine.wasm
// beside this file). Every call runs on the calling thread. The page's type
// check (tsc, web/tsconfig.json) checks it against engine.d.ts.
/** @typedef {import('../src/engine').Engine} Engine */
/** @typedef {import('../src/engine').EngineOptions} EngineOptions */
/** @typedef {import('../src/engine').TargetRow} TargetRow */
/** @typedef {import('../src/engine').Rules} Rules */
/** @typedef {import('../src/engine').TableRequest} TableRequest */

// Where the engine's reading of a typed number ended, by the code it gives.
/** @type {readonly ['whole', 'no-number', 'other', 'too-large']} */
const INT_ENDS = ['whole', 'no-number', 'other', 'too-large'];

/** @returns {Promise<WebAssembly.Module>} */
async function compileEngine() {
  const url = new URL('numerast-engine.wasm', import.meta.url);
  if (url.protocol === 'file:') {
    // Node: read the file (the module name is kept from bundlers for browsers).
    const fsName = 'node:fs/promises';
    const fs = await import(/* @vite-ignore */ fsName);
    return WebAssembly.compile(await fs.readFile(url));
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`cannot load ${url}: ${response.status}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

/** @param {string} name @param {number} value */
function checkInt32(name, value) {
  if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647) {
    throw new RangeError(`${name} must be a 32-bit integer, got ${value}`);
  }
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// How the engine takes the rules and lays out rows, as NumerastLayout tells
// it: this script writes none of it down.
/** @typedef {'Int32' | 'Uint32' | 'Float64'} FieldType */
/** @typedef {{ at: number, type: FieldType }} Field */
/** @typedef {{ fullList: number, exact: number, leadingMinus: number, uncut: number }} FlagBits */
/** @typedef {{ target: Field, ways: Field, lineSize: Field, line: { at: number } }} RowLayout */
/**
 * @typedef {{ index: Field, split: Field, piece: Field, pieces: Field, weight: Field, size: number }} UnitLayout
 */
/** @typedef {{ flags: FlagBits, row: RowLayout, unit: UnitLayout }} Layout */

/**
 * @typedef {{
 *   get: (view: DataView, at: number) => number,
 *   set: (view: DataView, at: number, value: number) => void,
 *   check: (name: string, value: number) => void,
 * }} FieldAccess
 */
/** @type {Record<FieldType, FieldAccess>} */
const FIELDS = {
  Int32: {
    get: (view, at) => view.getInt32(at, true),
    set: (view, at, value) => view.setInt32(at, value, true),
    check: checkInt32,
  },
  Uint32: {
    get: (view, at) => view.getUint32(at, true),
    set: (view, at, value) => view.setUint32(at, value, true),
    check: () => {},
  },
  Float64: {
    get: (view, at) => view.getFloat64(at, true),
    set: (view, at, value) => view.setFloat64(at, value, true),
    check: () => {},
  },
};

/** @param {NumerastCoreModule} core @returns {Layout} */
function readLayout(core) {
  if (core._NumerastLayout() < 0) throw new Error('the engine does not describe its layout');
  const at = core._NumerastOutput();
  const layout = JSON.parse(decoder.decode(core.HEAPU8.subarray(at, at + core._NumerastOutputSize())));
  const isOffset = (/** @type {unknown} */ value) => Number.isInteger(value) && Number(value) >= 0;
  const isBit = (/** @type {unknown} */ value) => Number.isInteger(value) && Number(value) > 0;
  const { flags, row, unit } = layout ?? {};
  const isField = (/** @type {any} */ field) => isOffset(field?.at) && Object.hasOwn(FIELDS, field?.type);
  const fine =
    ['fullList', 'exact', 'leadingMinus', 'uncut'].every((name) => isBit(flags?.[name])) &&
    ['target', 'ways', 'lineSize'].every((name) => isField(row?.[name])) &&
    isOffset(row?.line?.at) &&
    ['index', 'split', 'piece', 'pieces', 'weight'].every((name) => isField(unit?.[name])) &&
    isBit(unit?.size);
  if (!fine) throw new Error(`the engine's layout is not one this script reads: ${JSON.stringify(layout)}`);
  return layout;
}

/** @param {FlagBits} bits @param {Partial<Rules> & { fullList?: boolean }} settings */
function flagsOf(bits, settings) {
  return (
    (settings.fullList ? bits.fullList : 0) |
    (settings.exact ? bits.exact : 0) |
    (settings.leadingMinus === false ? 0 : bits.leadingMinus) |
    (settings.uncut ? bits.uncut : 0)
  );
}

// Rows to and from the engine's bytes, in its layout.
/** @param {RowLayout} layout */
function rowCodec(layout) {
  const target = FIELDS[layout.target.type];
  const ways = FIELDS[layout.ways.type];
  const lineSize = FIELDS[layout.lineSize.type];
  const targetAt = layout.target.at;
  const waysAt = layout.ways.at;
  const lineSizeAt = layout.lineSize.at;
  const lineAt = layout.line.at;
  /** @param {TargetRow[]} rows */
  function encodeRows(rows) {
    const lines = rows.map((row) => encoder.encode(String(row.line)));
    const size = lines.reduce((sum, line) => sum + lineAt + line.length, 0);
    const bytes = new Uint8Array(size);
    const view = new DataView(bytes.buffer);
    let at = 0;
    rows.forEach((row, i) => {
      target.check('target', row.target);
      target.set(view, at + targetAt, row.target);
      ways.set(view, at + waysAt, row.ways);
      lineSize.set(view, at + lineSizeAt, lines[i].length);
      bytes.set(lines[i], at + lineAt);
      at += lineAt + lines[i].length;
    });
    return bytes;
  }
  /** @param {Uint8Array} bytes @returns {TargetRow[]} */
  function decodeRows(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const rows = [];
    for (let at = 0; at < bytes.length; ) {
      const start = at + lineAt;
      const end = start + lineSize.get(view, at + lineSizeAt);
      rows.push({
        target: target.get(view, at + targetAt),
        ways: ways.get(view, at + waysAt),
        line: decoder.decode(bytes.subarray(start, end)),
      });
      at = end;
    }
    return rows;
  }
  return { encodeRows, decodeRows };
}

// A plan's units from the engine's bytes, in its layout.
/** @param {UnitLayout} layout @param {Uint8Array} bytes @returns {import('../src/engine').PlanUnit[]} */
function decodePlan(layout, bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  /** @param {Field} field @param {number} at */
  const get = (field, at) => FIELDS[field.type].get(view, at + field.at);
  const units = [];
  for (let at = 0; at + layout.size <= bytes.length; at += layout.size) {
    units.push({
      index: get(layout.index, at),
      split: get(layout.split, at),
      piece: get(layout.piece, at),
      pieces: get(layout.pieces, at),
      weight: get(layout.weight, at),
    });
  }
  return units;
}

/** @typedef {{ line: (line: string) => void, pump: (signs: number) => void, progress: (fraction: number) => void }} Callbacks */

// The module instantiated from the compiled wasmModule; a failure to
// instantiate it rejects (Emscripten would only print it).
/** @param {WebAssembly.Module} wasmModule @param {Callbacks} callbacks */
async function instantiate(wasmModule, callbacks) {
  /** @type {(error: unknown) => void} */
  let failInstantiation = () => {};
  /** @type {Promise<never>} */
  const instantiationFailed = new Promise((resolve, reject) => {
    failInstantiation = reject;
  });
  return Promise.race([
    NumerastCore({
      numerastCallbacks: callbacks,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasmModule, imports).then(
          (instance) => receive(instance, wasmModule),
          failInstantiation,
        );
        return {};
      },
    }),
    instantiationFailed,
  ]);
}

// The input and output buffers of the module's calls.
/** @param {NumerastCoreModule} core @param {FlagBits} flagBits */
function buffers(core, flagBits) {
  // Writes the texts and blocks of bytes one after the other into the input
  // buffer; returns their sizes in bytes.
  /** @param {...(string | Uint8Array)} parts @returns {number[]} */
  function input(...parts) {
    const bytes = parts.map((part) => (typeof part === 'string' ? encoder.encode(part) : part));
    const total = bytes.reduce((sum, b) => sum + b.length, 0);
    let at = core._NumerastInput(total);
    for (const b of bytes) {
      core.HEAPU8.set(b, at);
      at += b.length;
    }
    return bytes.map((b) => b.length);
  }
  function outputBytes() {
    const at = core._NumerastOutput();
    return core.HEAPU8.slice(at, at + core._NumerastOutputSize());
  }
  function outputText() {
    const at = core._NumerastOutput();
    return decoder.decode(core.HEAPU8.subarray(at, at + core._NumerastOutputSize()));
  }
  /** @param {number} status */
  function check(status) {
    if (status < 0) throw new Error(outputText());
    return status;
  }
  // The digits and signs of settings into the input buffer (then any blocks);
  // the leading arguments of the engine's calls.
  /**
   * @param {Partial<Rules> & { digits: string, fullList?: boolean }} settings
   * @param {...Uint8Array} blocks
   * @returns {[number, number, number]}
   */
  function rules(settings, ...blocks) {
    const [digits, signs] = input(String(settings.digits), settings.signs ?? '+-*/', ...blocks);
    return [digits, signs, flagsOf(flagBits, settings)];
  }
  return { input, outputBytes, outputText, check, rules };
}

/** @param {TableRequest} request @returns {[number, number]} */
function range(request) {
  checkInt32('from', request.from);
  checkInt32('to', request.to);
  return [request.from, request.to];
}

/** @typedef {ReturnType<typeof buffers>} Buffers */
/** @typedef {ReturnType<typeof rowCodec>} RowCodec */

// What a run starts from, and the checks of what is typed.
/**
 * @param {NumerastCoreModule} core @param {Buffers} io
 * @returns {Pick<Engine, 'version' | 'defaults' | 'textToInt' | 'checkInput'>}
 */
function inputCalls(core, { input, outputBytes, outputText, check }) {
  return {
    version() {
      check(core._NumerastVersion());
      return outputText();
    },
    defaults() {
      check(core._NumerastDefaults());
      const { digits, digitCount, target, from, to, signs, parallelDigits } = JSON.parse(outputText());
      return { digits, digitCount, target, from, to, signs, parallelDigits };
    },
    textToInt(text) {
      const [size] = input(String(text));
      const value = core._NumerastTextToInt(size);
      const end = INT_ENDS[Number(outputText())];
      return { value, valid: end === 'whole', end };
    },
    checkInput(digitText, count) {
      checkInt32('count', count);
      const [size] = input(String(digitText));
      const field = core._NumerastCheckInput(size, count);
      if (field === 0) return null;
      return { field: field === 1 ? 'count' : 'digits', reason: outputText() };
    },
  };
}

// A run for one target: its plan for the workers, and its units.
/**
 * @param {NumerastCoreModule} core @param {Buffers} io @param {Callbacks} callbacks
 * @param {UnitLayout} unitLayout
 * @returns {Pick<Engine, 'splitCount' | 'plan' | 'runUnit' | 'takeAnswers' | 'listSplit'>}
 */
function runCalls(core, { outputBytes, check, rules }, callbacks, unitLayout) {
  /** @param {(line: string) => void} onLine @param {(signs: number) => void} onPump @param {() => number} call */
  function listing(onLine, onPump, call) {
    callbacks.line = onLine;
    callbacks.pump = onPump;
    try {
      return check(call());
    } finally {
      callbacks.line = callbacks.pump = () => {};
    }
  }
  return {
    splitCount(digitCount) {
      return core._NumerastSplitCount(digitCount);
    },
    plan(settings, workers) {
      checkInt32('target', settings.target);
      checkInt32('workers', workers);
      check(core._NumerastPlan(...rules(settings), settings.target, workers));
      return decodePlan(unitLayout, outputBytes());
    },
    runUnit(settings, workers, index, onLine, onPump) {
      checkInt32('target', settings.target);
      checkInt32('workers', workers);
      checkInt32('index', index);
      const args = [...rules(settings), settings.target, workers, index];
      return listing(onLine, onPump, () => core._NumerastRunUnit(...args)) === 1;
    },
    takeAnswers(settings, workers) {
      checkInt32('target', settings.target);
      checkInt32('workers', workers);
      check(core._NumerastTakeAnswers(...rules(settings), settings.target, workers));
      return outputBytes();
    },
    listSplit(settings, workers, split, answers, onLine, onPump) {
      checkInt32('target', settings.target);
      checkInt32('workers', workers);
      checkInt32('split', split);
      const args = [...rules(settings, ...answers), settings.target, workers, split];
      listing(onLine, onPump, () => core._NumerastListSplit(...args));
    },
  };
}

// A table of targets: its shares, their join, and what is shown and saved of its rows.
/**
 * @param {NumerastCoreModule} core @param {Buffers} io @param {Callbacks} callbacks
 * @param {RowCodec} codec
 * @returns {Pick<Engine, 'tablePart' | 'joinTable' | 'summary' | 'nearest' | 'tableView' | 'formatRows'>}
 */
function tableCalls(core, { outputBytes, outputText, check, rules }, callbacks, { encodeRows, decodeRows }) {
  return {
    tablePart(request, part, parts, onProgress) {
      const args = [...rules(request), ...range(request), part, parts];
      callbacks.progress = onProgress;
      try {
        check(core._NumerastTablePart(...args));
      } finally {
        callbacks.progress = () => {};
      }
      return outputBytes();
    },
    joinTable(request, parts) {
      check(core._NumerastJoinTable(...rules(request, ...parts), ...range(request)));
      return decodeRows(outputBytes());
    },
    summary(request, rows, seconds) {
      const args = [...rules(request, encodeRows(rows)), ...range(request), seconds];
      check(core._NumerastSummary(...args));
      return outputText();
    },
    nearest(request, target) {
      checkInt32('target', target);
      check(core._NumerastNearest(...rules(request), target));
      const bytes = outputBytes();
      return Array.from(new Int32Array(bytes.buffer, 0, bytes.length / 4));
    },
    tableView(request, rows, limit) {
      check(core._NumerastTableView(...rules(request, encodeRows(rows)), ...range(request), limit));
      const bytes = outputBytes();
      const values = new Float64Array(bytes.buffer, 0, bytes.length / 8);
      return {
        logScale: values[0] !== 0,
        unreachedTotal: values[1],
        unreached: Array.from(values.subarray(2)),
      };
    },
    formatRows(request, rows, format) {
      const code = { tsv: 1, json: 2, csv: 3 }[format] ?? 0;
      if (code === 0) throw new Error(`unknown format ${format}`);
      check(core._NumerastFormatRows(...rules(request, encodeRows(rows)), code));
      return outputText();
    },
  };
}

// The lines of a run as the command writes them, and a line step by step.
/**
 * @param {NumerastCoreModule} core @param {Buffers} io
 * @returns {Pick<Engine, 'formatLines' | 'formatLineBytes' | 'explainLine'>}
 */
function lineCalls(core, { input, outputBytes, outputText, check }) {
  return {
    formatLines(lines, target, minimal, format) {
      if (format !== 'lines' && format !== 'tsv') throw new Error(`unknown format ${format}`);
      checkInt32('target', target);
      input(lines.map((line) => `${line}\n`).join(''));
      check(core._NumerastFormatLines(target, minimal ? 1 : 0, format === 'tsv' ? 1 : 0));
      return outputText();
    },
    formatLineBytes(text, target, minimal, format) {
      if (format !== 'lines' && format !== 'tsv') throw new Error(`unknown format ${format}`);
      checkInt32('target', target);
      input(text);
      check(core._NumerastFormatLines(target, minimal ? 1 : 0, format === 'tsv' ? 1 : 0));
      return outputBytes();
    },
    explainLine(line, minimal) {
      const [size] = input(String(line));
      check(core._NumerastExplainLine(size, minimal ? 1 : 0));
      return outputText()
        .split('\n')
        .filter((row) => row !== '')
        .map((row) => {
          const [part, left, sign, right, exact, approx] = row.split('\t');
          return { part, left, sign, right, exact, approx };
        });
    },
  };
}

/**
 * @param {EngineOptions} [options]
 * @returns {Promise<Engine>}
 */
export default async function createEngine(options = {}) {
  const wasmModule = options.wasmModule || (await compileEngine());
  /** @type {Callbacks} */
  const callbacks = { line() {}, pump() {}, progress() {} };
  const core = await instantiate(wasmModule, callbacks);
  const layout = readLayout(core);
  const io = buffers(core, layout.flags);
  return {
    ...inputCalls(core, io),
    ...runCalls(core, io, callbacks, layout.unit),
    ...tableCalls(core, io, callbacks, rowCodec(layout.row)),
    ...lineCalls(core, io),
  };
}
