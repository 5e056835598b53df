// How soon the page draws its first frame, and how many bytes it downloads before, in headless
// Chromium: a fresh browser context (nothing cached) each run, on loopback as it is and with the
// network held to a phone's mobile link (DevTools network emulation). A figure for the notes, not
// a test.
//   node tests/web/first_frame.mjs [PAGE_FOLDER] [RUNS]      (default build/web 5)
// PLAIN=1 serves the files as they are (no gzip).
import { chromium } from "playwright-core";
import { findChromium } from "./chromium.mjs";
import { serve } from "./serve.mjs";

const [pageFolder = "build/web", runsText = "5"] = process.argv.slice(2);
const RUNS = Number(runsText);
// Download and upload in bytes a second, latency in ms.
const LINKS = [
  { name: "loopback", conditions: null },
  { name: "mobile 10 Mbit/s, 40 ms", conditions: { latency: 40, downloadThroughput: 1.25e6, uploadThroughput: 0.4e6 } },
];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const http = await serve(pageFolder, "127.0.0.1", 0, { gzip: process.env.PLAIN !== "1" });
const browser = await chromium.launch({ executablePath: findChromium(),
  args: ["--disable-background-networking", "--enable-unsafe-swiftshader", "--no-first-run"] });
try {
  for (const link of LINKS) {
    const times = [];
    const bytes = [];
    for (let run = 0; run < RUNS; ++run) {
      const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
      if (link.conditions) await cdp.send("Network.emulateNetworkConditions", { offline: false, ...link.conditions });
      let received = 0;
      cdp.on("Network.loadingFinished", (e) => (received += e.encodedDataLength));
      await page.goto(`http://127.0.0.1:${http.address().port}/?ads=off`);
      await page.waitForFunction(() => window.trickfourStats && window.trickfourStats.firstFrameMs > 0, null,
        { timeout: 120000, polling: 50 });
      times.push(await page.evaluate(() => window.trickfourStats.firstFrameMs));
      bytes.push(received);
      await context.close();
    }
    console.log(`${link.name}: first frame ${Math.round(median(times))} ms (median of ${RUNS}; ` +
      `${Math.round(Math.min(...times))}-${Math.round(Math.max(...times))}), ` +
      `${(median(bytes) / 1e6).toFixed(2)} MB received`);
  }
} finally {
  await browser.close();
  http.close();
}
