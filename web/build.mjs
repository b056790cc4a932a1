// Builds the site: node build.mjs --out DIR --engine ENGINE_DIR
// (ENGINE_DIR holds numerast-engine.mjs and numerast-engine.wasm), or the
// unit tests for node: node build.mjs --tests.
import * as esbuild from "esbuild";
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

const here = dirname(fileURLToPath(import.meta.url));
const { values } = parseArgs({
  options: {
    out: { type: "string" },
    engine: { type: "string" },
    tests: { type: "boolean" },
    "fake-engine": { type: "string" },
  },
});

if (values.tests) {
  const dir = join(here, "test", "unit");
  const tests = readdirSync(dir).filter((f) => f.endsWith(".test.ts"));
  rmSync(join(here, "build-test"), { recursive: true, force: true });
  await esbuild.build({
    entryPoints: tests.map((f) => join(dir, f)),
    outdir: join(here, "build-test", "unit"),
    outExtension: { ".js": ".mjs" },
    bundle: true,
    platform: "node",
    format: "esm",
    target: "node20",
    logLevel: "warning",
    define: { SITE_BUILD: JSON.stringify("test") },
  });
  process.exit(0);
}

if (values["fake-engine"]) {
  const dir = values["fake-engine"];
  mkdirSync(dir, { recursive: true });
  await esbuild.build({
    entryPoints: [join(here, "test", "fake-engine-module.ts")],
    outfile: join(dir, "numerast-engine.mjs"),
    bundle: true,
    format: "esm",
    logLevel: "warning",
  });
  writeFileSync(join(dir, "numerast-engine.wasm"), new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  process.exit(0);
}

if (!values.out || !values.engine) {
  console.error("usage: node build.mjs --out DIR --engine ENGINE_DIR | --tests");
  process.exit(2);
}
const out = values.out;
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

const common = {
  bundle: true,
  minify: !process.env.NUMERAST_NO_MINIFY,
  format: "esm",
  target: ["chrome100", "firefox100", "safari15"],
  logLevel: "warning",
  legalComments: "none",
};
// The scripts name their build (the hash below), put in once it is known.
const buildMark = "@@numerast-build";
await esbuild.build({
  ...common,
  entryPoints: { main: join(here, "src", "main.ts"), worker: join(here, "src", "worker.ts") },
  outdir: out,
  define: { SITE_BUILD: JSON.stringify(buildMark) },
});
await esbuild.build({
  ...common,
  entryPoints: { style: join(here, "static", "style.css") },
  outdir: out,
});
for (const file of ["index.html", "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"]) {
  copyFileSync(join(here, "static", file), join(out, file));
}
for (const file of ["numerast-engine.mjs", "numerast-engine.wasm"]) {
  copyFileSync(join(values.engine, file), join(out, file));
}

// The service worker keeps every file of the site; its version is the hash
// of their contents, so a new build replaces the old copies.
function filesUnder(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}
const files = filesUnder(out)
  .map((path) => relative(out, path).split("\\").join("/"))
  .sort();
const hash = createHash("sha256");
for (const file of files) hash.update(file).update(readFileSync(join(out, file)));
const version = hash.digest("hex").slice(0, 16);
for (const file of ["main.js", "worker.js"]) {
  const path = join(out, file);
  const text = readFileSync(path, "utf8");
  if (!text.includes(buildMark)) throw new Error(`${file} does not name its build`);
  writeFileSync(path, text.split(buildMark).join(version));
}
await esbuild.build({
  ...common,
  format: "iife",
  entryPoints: { sw: join(here, "src", "sw.ts") },
  outdir: out,
  define: {
    SITE_FILES: JSON.stringify(["./", ...files.map((f) => "./" + f)]),
    SITE_VERSION: JSON.stringify(version),
  },
});
