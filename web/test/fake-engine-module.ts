// The fake engine as the engine's module, for trying the page without the
// WebAssembly build (node build.mjs --fake-engine DIR writes it with an
// empty numerast-engine.wasm).
import type { Engine, EngineOptions } from "../src/engine";
import { fakeEngine } from "./fake-engine";

export default async function createEngine(_options?: EngineOptions): Promise<Engine> {
  return fakeEngine;
}
