// Emscripten's module factory, which engine_api.js follows in numerast-engine.mjs: the calls
// web/engine/exports.cpp exports (each takes and returns numbers) and the module's memory.
interface NumerastCoreModule {
  HEAPU8: Uint8Array;
  [call: `_Numerast${string}`]: (...args: number[]) => number;
}

declare function NumerastCore(options: {
  numerastCallbacks: object;
  instantiateWasm(
    imports: WebAssembly.Imports,
    receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void,
  ): object;
}): Promise<NumerastCoreModule>;
