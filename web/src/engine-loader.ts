// The engine's JavaScript, next to the page's own files in the site; kept out
// of the bundle and loaded as it is.
import type { Engine, EngineOptions } from "./engine";
import { buildFile } from "./build-files";

export async function loadEngine(options: EngineOptions): Promise<Engine> {
  const module = (await import(/* webpackIgnore: true */ buildFile("./numerast-engine.mjs").href)) as {
    default: (options?: EngineOptions) => Promise<Engine>;
  };
  return module.default(options);
}
