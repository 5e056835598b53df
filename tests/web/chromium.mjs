// Where the Chromium the browser scripts drive is: $CHROMIUM, else the first of the usual names on PATH.
import { execFileSync } from "node:child_process";

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}
