// Serves a built page folder (build/web) over http, with the types browsers want for WebAssembly.
//   node tests/web/serve.mjs [FOLDER] [HOST] [PORT]      (default build/web 127.0.0.1 8080)
// As a module: serve(folder, host, port) resolves to the listening server.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

export function serve(folder, host = "127.0.0.1", port = 8080) {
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
      res.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": st.size,
        "Cache-Control": "no-cache",
      });
      fs.createReadStream(file).pipe(res);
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
