// A static server for the built site, bound to the loopback address only:
// node serve.mjs DIR [PORT] (PORT 0 picks a free one). Prints the address.
// It sends "Cache-Control: no-cache"; the tests also serve the site as
// common static hosts do (the caching option of serve()):
//   "no-cache"        Cache-Control: no-cache (the default)
//   "last-modified"   Last-Modified and no Cache-Control, as python3 -m http.server
//   "max-age"         Cache-Control: max-age=3600 and Last-Modified
//   "none"            neither
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

export function serve(dir, port = 0, { caching = "no-cache" } = {}) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error("outside");
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      const body = await readFile(file);
      const headers = { "Content-Type": types[extname(file)] ?? "application/octet-stream" };
      if (caching === "no-cache") headers["Cache-Control"] = "no-cache";
      if (caching === "max-age") headers["Cache-Control"] = "max-age=3600";
      if (caching === "last-modified" || caching === "max-age") {
        const modified = new Date(Math.floor((await stat(file)).mtimeMs / 1000) * 1000);
        headers["Last-Modified"] = modified.toUTCString();
        const since = Date.parse(request.headers["if-modified-since"] ?? "");
        if (!Number.isNaN(since) && modified.getTime() <= since) {
          response.writeHead(304, headers);
          response.end();
          return;
        }
      }
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("Not found\n");
    }
  });
  return new Promise((done) => server.listen(port, "127.0.0.1", () => done(server)));
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname)) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error("usage: node serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const server = await serve(dir, Number(port ?? 8000));
  console.log(`Serving ${dir} on http://127.0.0.1:${server.address().port}/`);
}
