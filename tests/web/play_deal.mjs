// Opens the browser build in headless Chromium and plays one deal against the bots: the bid is
// chosen by a touch, the cards are played by mouse drags on some turns and touch drags on others;
// then the page is reloaded and the sound setting changed before must still be there.
// Screenshots (title, bidding, a trick, the scoreboard) go to the folder given.
//   node tests/web/play_deal.mjs PAGE_FOLDER SHOTS_FOLDER [WIDTHxHEIGHT ...]   (default 844x390)
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { findChromium } from "./chromium.mjs";
import { serve } from "./serve.mjs";

const [pageFolder = "build/web", shots = "build/web-shots", ...sizeArgs] = process.argv.slice(2);
const sizes = (sizeArgs.length ? sizeArgs : ["844x390"]).map((s) => s.split("x").map(Number));
fs.mkdirSync(shots, { recursive: true });

function fail(message) {
  throw new Error(message);
}

// The game's log lines, as the page prints them to the console.
class Log {
  constructor(page) {
    this.lines = [];
    page.on("console", (m) => this.lines.push(m.text()));
    page.on("pageerror", (e) => this.lines.push("PAGE ERROR " + e.message));
  }
  count(re) {
    return this.lines.filter((l) => re.test(l)).length;
  }
  async waitFor(re, atLeast, page, ms = 60000) {
    const end = Date.now() + ms;
    while (this.count(re) < atLeast) {
      if (this.lines.some((l) => l.startsWith("PAGE ERROR"))) fail(this.lines.filter((l) => l.startsWith("PAGE ERROR")).join("\n"));
      if (Date.now() > end) fail(`gave up waiting for ${re} (${atLeast}); last lines:\n` + this.lines.slice(-15).join("\n"));
      await page.waitForTimeout(50);
    }
  }
}

// A touch drag through the DevTools protocol: press, a few moves, release.
async function touchDrag(cdp, from, to) {
  const point = (p) => [{ x: p[0], y: p[1], id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= 6; i++) {
    const p = [from[0] + ((to[0] - from[0]) * i) / 6, from[1] + ((to[1] - from[1]) * i) / 6];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function mouseDrag(page, from, to) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  await page.mouse.move(to[0], to[1], { steps: 6 });
  await page.mouse.up();
}

// Points of the layout measured at 844x390 (the table's design is landscape); other sizes scale
// them by the fitted table's size, centred as the game letterboxes it.
function layout(width, height) {
  const scale = Math.min(width / 844, height / 390);
  const ox = (width - 844 * scale) / 2;
  const oy = (height - 390 * scale) / 2;
  const at = (x, y) => [ox + x * scale, oy + y * scale];
  return {
    play: at(422, 258),
    sound: at(389, 329),
    bid: at(422, 224),
    handY: (oy + 362 * scale),
    handXs: Array.from({ length: 16 }, (_, i) => ox + (250 + i * 23) * scale),
    table: at(422, 190),
  };
}

async function playDeal(browser, url, width, height, tag) {
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: true });
  const page = await context.newPage();
  const log = new Log(page);
  const cdp = await context.newCDPSession(page);
  const L = layout(width, height);
  const shot = async (name) => page.screenshot({ path: path.join(shots, `${tag}-${name}.png`) });

  await page.goto(url);
  await page.waitForFunction(() => window.trickfourStats && window.trickfourStats.framesDrawn > 0, null, { timeout: 60000 });
  await page.waitForTimeout(800);  // the title's cards slide in
  await shot("title");

  // A preference: sound off, stored in the browser, still off after a reload.
  await page.mouse.click(...L.sound);
  // Written to the page's file at once; stored in the browser by the next copy after that.
  const soundOff = () => {
    try {
      return JSON.parse(FS.readFile("/store/prefs.json", { encoding: "utf8" })).ints.isSoundEnabled === 0;
    } catch {
      return false;
    }
  };
  await page.waitForFunction(soundOff, null, { timeout: 10000 });
  const copies = await page.evaluate(() => window.trickfourPrefsStored || 0);
  await page.waitForFunction((n) => (window.trickfourPrefsStored || 0) > n, copies, { timeout: 10000 });
  await page.reload();
  await page.waitForFunction(() => window.trickfourStats && window.trickfourStats.framesDrawn > 0, null, { timeout: 60000 });
  const stored = await page.evaluate(() => JSON.parse(FS.readFile("/store/prefs.json", { encoding: "utf8" })));
  if (stored.ints?.isSoundEnabled !== 0) fail("the sound setting did not survive the reload: " + JSON.stringify(stored));
  await page.waitForTimeout(800);
  await shot("title-after-reload");

  await page.mouse.click(...L.play);
  await log.waitFor(/Bid chooser open/, 1, page);
  await page.waitForTimeout(600);
  await shot("bidding");
  await page.touchscreen.tap(...L.bid);
  await log.waitFor(/Seat 0 bids/, 1, page);

  let played = 0;
  while (played < 13) {
    await log.waitFor(/Your turn/, played + 1, page);
    await page.waitForTimeout(300);
    if (played === 6) await shot("trick");
    const before = log.count(/Seat 0 played/);
    // Cards are tried from the right until one is taken (an illegal one goes back to the hand).
    let taken = false;
    for (const x of [...L.handXs].reverse()) {
      const from = [x, L.handY];
      if (played % 2 === 0) await mouseDrag(page, from, L.table);
      else await touchDrag(cdp, from, L.table);
      await page.waitForTimeout(250);
      if (log.count(/Seat 0 played/) > before) {
        taken = true;
        break;
      }
    }
    if (!taken) fail(`no card of the hand was taken on turn ${played + 1}`);
    played++;
  }
  await log.waitFor(/Seat 3 bid \d+, took \d+/, 1, page);
  await log.waitFor(/PlayerCount: \d/, 1, page);  // the deal's scoreboard is up
  await page.waitForTimeout(1200);
  await shot("scoreboard");
  const stats = await page.evaluate(() => window.trickfourStats);
  const scores = log.lines.filter((l) => /Seat \d bid \d+, took \d+/.test(l));
  if (scores.length !== 4) fail("expected four scores: " + scores.join("\n"));
  const tricks = scores.map((l) => Number(/took (\d+)/.exec(l)[1])).reduce((a, b) => a + b, 0);
  if (tricks !== 13) fail("the tricks taken do not add up to 13: " + scores.join("\n"));
  await context.close();
  return { size: `${width}x${height}`, stats, scores };
}

const server = await serve(pageFolder, "127.0.0.1", 0);
const url = `http://127.0.0.1:${server.address().port}/?ads=off`;
const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
  "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
const browser = await chromium.launch({ executablePath: findChromium(), args });
let status = 0;
try {
  for (const [w, h] of sizes) {
    const result = await playDeal(browser, url, w, h, `${w}x${h}`);
    console.log(JSON.stringify(result));
  }
  console.log("browser deal: passed");
} catch (e) {
  console.error("browser deal: FAILED: " + e.message);
  status = 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
