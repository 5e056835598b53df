// Screenshots of the browser page at several window sizes: the title, the bid chooser, a trick
// and a deal's scoreboard. The deal is played from the keyboard (the positions of the cards differ
// with every size; the keys do not), Play is clicked where the title's layout puts it.
//   node tests/web/screenshots.mjs PAGE_FOLDER SHOTS_FOLDER WIDTHxHEIGHT...
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { findChromium } from "./chromium.mjs";
import { serve } from "./serve.mjs";

const [pageFolder, shots, ...sizeArgs] = process.argv.slice(2);
const sizes = sizeArgs.map((s) => s.split("x").map(Number));
fs.mkdirSync(shots, { recursive: true });

// The title's buttons are laid out on a 16:9 reference fitted into the window, around its centre;
// measured at 844x390.
function titlePoint(width, height, x, y) {
  const s = Math.min(width / 16, height / 9) / Math.min(844 / 16, 390 / 9);
  return [width / 2 + (x - 422) * s, height / 2 + (y - 195) * s];
}

const server = await serve(pageFolder, "127.0.0.1", 0);
const browser = await chromium.launch({ executablePath: findChromium(),
  args: ["--disable-background-networking", "--enable-unsafe-swiftshader", "--no-first-run"] });
const figures = [];
try {
  for (const [w, h] of sizes) {
    const page = await browser.newPage({ viewport: { width: w, height: h } });
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    const count = (re) => lines.filter((l) => re.test(l)).length;
    const waitLine = async (re, n = 1) => {
      const end = Date.now() + 90000;
      while (count(re) < n) {
        if (Date.now() > end) throw new Error(`${w}x${h}: no ${re}`);
        await page.waitForTimeout(50);
      }
    };
    const shot = (name) => page.screenshot({ path: path.join(shots, `${w}x${h}-${name}.png`) });
    await page.goto(`http://127.0.0.1:${server.address().port}/?ads=off`);
    await page.waitForFunction(() => window.trickfourStats && window.trickfourStats.framesDrawn > 0, null, { timeout: 60000 });
    await page.waitForTimeout(1000);
    await shot("title");
    await page.mouse.click(...titlePoint(w, h, 422, 258));
    await waitLine(/Bid chooser open/);
    await page.waitForTimeout(700);
    await shot("bidding");
    await page.keyboard.press("3");
    await page.keyboard.press("Enter");
    const dealStats = await page.evaluate(() => ({ ...window.trickfourStats }));
    for (let turn = 0; turn < 13; turn++) {
      await waitLine(/Your turn/, turn + 1);
      await page.waitForTimeout(300);
      if (turn === 6) await shot("trick");
      await page.keyboard.press("ArrowRight");
      await page.waitForTimeout(150);
      await page.keyboard.press("Enter");
      await waitLine(/Seat 0 played/, turn + 1);
    }
    await waitLine(/PlayerCount: \d/);
    await page.waitForTimeout(1200);
    await shot("scoreboard");
    const end = await page.evaluate(() => ({ ...window.trickfourStats }));
    const heap = await page.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : -1));
    figures.push({ size: `${w}x${h}`, firstFrameMs: end.firstFrameMs, frameCpuMs: end.frameCpuMs,
      framesRun: end.framesRun, framesDrawn: end.framesDrawn, wasmHeapMB: end.heapBytes / 1048576,
      jsHeapMB: heap / 1048576, beforeDeal: dealStats });
    await page.close();
  }
  console.log(JSON.stringify(figures, null, 1));
} finally {
  await browser.close();
  server.close();
}
