// Serves a built page folder (build/web) over http, with the types browsers want for WebAssembly,
// gzipped for browsers that take it (the wasm and the fonts and sounds in the data shrink by half or
// more; each file is compressed once and kept until it changes).
//   node tests/web/serve.mjs [FOLDER] [HOST] [PORT]      (default build/web 127.0.0.1 8080)
// As a module: serve(folder, host, port, { gzip }) resolves to the listening server (gzip: true
// unless told otherwise).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// file -> { mtimeMs, size, body }: the gzipped bytes of what was served last.
const gzipped = new Map();
function gzippedBody(file, st, done) {
  const kept = gzipped.get(file);
  if (kept && kept.mtimeMs === st.mtimeMs && kept.size === st.size) return done(null, kept.body);
  fs.readFile(file, (err, bytes) => {
    if (err) return done(err);
    zlib.gzip(bytes, { level: 6 }, (zerr, body) => {
      if (zerr) return done(zerr);
      gzipped.set(file, { mtimeMs: st.mtimeMs, size: st.size, body });
      done(null, body);
    });
  });
}

export function serve(folder, host = "127.0.0.1", port = 8080, { gzip = true } = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://page");
    const name = decodeURIComponent(url.pathname === "/" ? "/index.html" : url.pathname);
    const file = path.resolve(root, "." + name);
    // Only files inside the folder: no "..", no links out of it.
    if (!file.startsWith(root + path.sep) || req.method !== "GET") {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end();
        return;
      }
      const type = TYPES[path.extname(file)] || "application/octet-stream";
      if (!gzip || !/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        res.writeHead(200, { "Content-Type": type, "Content-Length": st.size, "Cache-Control": "no-cache" });
        fs.createReadStream(file).pipe(res);
        return;
      }
      gzippedBody(file, st, (gzErr, body) => {
        if (gzErr) {
          res.writeHead(500).end();
          return;
        }
        res.writeHead(200, { "Content-Type": type, "Content-Encoding": "gzip", "Content-Length": body.length,
          "Cache-Control": "no-cache", "Vary": "Accept-Encoding" });
        res.end(body);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder = "build/web", host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
  const server = await serve(folder, host, Number(port));
  const { port: bound } = server.address();
  console.log(`Trickfour page at http://${host}:${bound}/ (Ctrl-C ends)`);
}
