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

const FULL_LIST = 1;
const EXACT = 2;
const LEADING_MINUS = 4;
const UNCUT = 8;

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

/** @param {Partial<Rules> & { fullList?: boolean }} settings */
function flags(settings) {
  return (
    (settings.fullList ? FULL_LIST : 0) |
    (settings.exact ? EXACT : 0) |
    (settings.leadingMinus === false ? 0 : LEADING_MINUS) |
    (settings.uncut ? UNCUT : 0)
  );
}

// Rows as web/engine/blobs.h lays them out: per row the target (int32), the
// ways (float64), the line's size (uint32) and its UTF-8 bytes.
/** @param {TargetRow[]} rows */
function encodeRows(rows) {
  const lines = rows.map((row) => encoder.encode(String(row.line)));
  const size = lines.reduce((sum, line) => sum + 16 + line.length, 0);
  const bytes = new Uint8Array(size);
  const view = new DataView(bytes.buffer);
  let at = 0;
  rows.forEach((row, i) => {
    checkInt32('target', row.target);
    view.setInt32(at, row.target, true);
    view.setFloat64(at + 4, row.ways, true);
    view.setUint32(at + 12, lines[i].length, true);
    bytes.set(lines[i], at + 16);
    at += 16 + lines[i].length;
  });
  return bytes;
}
/** @param {Uint8Array} bytes @returns {TargetRow[]} */
function decodeRows(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const rows = [];
  for (let at = 0; at < bytes.length; ) {
    const size = view.getUint32(at + 12, true);
    rows.push({
      target: view.getInt32(at, true),
      ways: view.getFloat64(at + 4, true),
      line: decoder.decode(bytes.subarray(at + 16, at + 16 + size)),
    });
    at += 16 + size;
  }
  return rows;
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
/** @param {NumerastCoreModule} core */
function buffers(core) {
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
    return [digits, signs, flags(settings)];
  }
  return { input, outputBytes, outputText, check, rules };
}

/** @param {TableRequest} request @returns {[number, number]} */
function range(request) {
  checkInt32('from', request.from);
  checkInt32('to', request.to);
  return [request.from, request.to];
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
  const { input, outputBytes, outputText, check, rules } = buffers(core);

  return {
    version() {
      check(core._NumerastVersion());
      return outputText();
    },
    defaults() {
      check(core._NumerastDefaults());
      const bytes = outputBytes();
      const view = new DataView(bytes.buffer);
      const digitsEnd = 20 + view.getInt32(16, true);
      return {
        digits: decoder.decode(bytes.subarray(20, digitsEnd)),
        digitCount: view.getInt32(0, true),
        target: view.getInt32(4, true),
        from: view.getInt32(8, true),
        to: view.getInt32(12, true),
        signs: decoder.decode(bytes.subarray(digitsEnd)),
      };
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
    splitCount(digitCount) {
      return core._NumerastSplitCount(digitCount);
    },
    splitWeight(settings, mask) {
      checkInt32('target', settings.target);
      return check(core._NumerastSplitWeight(...rules(settings), settings.target, mask));
    },
    runSplit(settings, mask, onLine, onPump) {
      checkInt32('target', settings.target);
      callbacks.line = onLine;
      callbacks.pump = onPump;
      try {
        check(core._NumerastRunSplit(...rules(settings), settings.target, mask));
      } finally {
        callbacks.line = callbacks.pump = () => {};
      }
    },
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
    formatLines(lines, target, minimal, format) {
      if (format !== 'lines' && format !== 'tsv') throw new Error(`unknown format ${format}`);
      checkInt32('target', target);
      input(lines.map((line) => `${line}\n`).join(''));
      check(core._NumerastFormatLines(target, minimal ? 1 : 0, format === 'tsv' ? 1 : 0));
      return outputText();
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
