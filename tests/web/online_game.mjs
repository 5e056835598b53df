// The browser page and three simulator devices at one room server: the page reaches it over the
// WebSocket listener, the devices over TCP. They play a whole game (the page's seat plays itself,
// every clock five times as fast as the wall); then every device's trace, the page's among them,
// must agree (check_online_traces --whole).
//   node tests/web/online_game.mjs PAGE_FOLDER SERVER SIM CHECK
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { spawn, spawnSync } from "node:child_process";
import { chromium } from "playwright-core";
import { findChromium } from "./chromium.mjs";
import { serve } from "./serve.mjs";

const [pageFolder, serverBin, simBin, checkBin] = process.argv.slice(2);
if (!checkBin) {
  console.error("usage: online_game.mjs PAGE_FOLDER SERVER SIM CHECK");
  process.exit(2);
}
const SPEED = 5;
const dir = fs.mkdtempSync(path.join(os.tmpdir(), "trickfour-online-"));
fs.mkdirSync(path.join(dir, "traces"));
fs.writeFileSync(path.join(dir, "settings.json"), JSON.stringify({ callsPerSecond: 20 * SPEED }));

// The server says where it listens in its log: the ports the system picked.
function startServer() {
  const server = spawn(serverBin, ["--listen", "127.0.0.1:0", "--ws", "127.0.0.1:0", "--threads", "2",
    "--settings", path.join(dir, "settings.json")], { stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the server did not say where it listens:\n" + log)), 30000);
    server.stderr.on("data", (chunk) => {
      log += chunk;
      const ws = /WebSocket listener on 127\.0\.0\.1:(\d+)/.exec(log);
      const tcp = /listening on 127\.0\.0\.1:(\d+)/.exec(log);
      if (ws && tcp) {
        clearTimeout(timer);
        resolve({ server, ws: Number(ws[1]), tcp: Number(tcp[1]), log: () => log });
      }
    });
  });
}

async function waitForLine(lines, re, page, ms) {
  const end = Date.now() + ms;
  while (!lines.some((l) => re.test(l))) {
    if (Date.now() > end) throw new Error(`gave up waiting for ${re}; last lines:\n` + lines.slice(-15).join("\n"));
    await page.waitForTimeout(100);
  }
}

let status = 1;
const { server, ws, tcp, log: serverLog } = await startServer();
const http = await serve(pageFolder, "127.0.0.1", 0);
const browser = await chromium.launch({ executablePath: findChromium(),
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--enable-unsafe-swiftshader"] });
try {
  const page = await browser.newPage({ viewport: { width: 844, height: 390 } });
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("PAGE ERROR " + e.message));
  const query = `?ads=off&trace=1&autoplay=1&speed=${SPEED}&server=ws://127.0.0.1:${ws}/`;
  await page.goto(`http://127.0.0.1:${http.address().port}/${query}`);
  await page.waitForFunction(() => window.trickfourStats && window.trickfourStats.framesDrawn > 0, null, { timeout: 60000 });
  await page.waitForTimeout(1000);
  await page.mouse.click(422, 258);  // Play
  await waitForLine(lines, /Online: in room/, page, 30000);

  const sim = spawn(simBin, ["--online", "--server", `127.0.0.1:${tcp}`, "--speed", String(SPEED), "--fast-human",
    "--games", "1", "--seed", "5", "--devices", "3", "--trace-dir", path.join(dir, "traces")],
    { stdio: ["ignore", "ignore", "pipe"] });
  let simLog = "";
  sim.stderr.on("data", (c) => (simLog += c));
  const simExit = new Promise((resolve) => sim.on("exit", (code) => resolve(code)));
  await waitForLine(lines, /Game over/, page, 400000);
  const simCode = await Promise.race([simExit, new Promise((r) => setTimeout(() => r("timeout"), 120000))]);
  if (simCode !== 0) throw new Error(`trickfour-sim ended with ${simCode}:\n` + simLog.split("\n").slice(-20).join("\n"));
  const trace = await page.evaluate(() => Module.ccall("trickfour_trace", "string", [], []));
  fs.writeFileSync(path.join(dir, "traces", "browser.jsonl"), trace);
  const check = spawnSync(checkBin, [path.join(dir, "traces"), "--games", "1", "--whole"], { encoding: "utf8" });
  process.stdout.write(check.stdout);
  process.stderr.write(check.stderr);
  if (check.status !== 0) throw new Error("the traces disagree");
  const traces = fs.readdirSync(path.join(dir, "traces"));
  console.log(`browser among simulator devices: passed (${traces.length} traces agree)`);
  status = 0;
} catch (e) {
  console.error("browser among simulator devices: FAILED: " + e.message);
  console.error(serverLog().split("\n").slice(-10).join("\n"));
} finally {
  await browser.close();
  http.close();
  server.kill();
  if (status === 0) fs.rmSync(dir, { recursive: true, force: true });
  else console.error("traces kept in " + dir);
}
process.exit(status);
