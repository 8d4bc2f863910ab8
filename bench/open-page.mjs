// How long a page takes to open in headless Chromium: from the navigation
// to the load event and the first paint after it, the median of five opens.
//
//     node bench/open-page.mjs PAGE.html
//
// Uses the browser test's Playwright (npm ci in jury/tests/browser).
import { execFileSync } from "node:child_process";
import { pathToFileURL } from "node:url";

const { chromium } = await import(new URL("../jury/tests/browser/node_modules/playwright-core/index.mjs", import.meta.url));
const executable = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const browser = await chromium.launch({
    executablePath: executable,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
const times = [];
for (let i = 0; i < 5; ++i) {
    const page = await browser.newPage();
    const start = Date.now();
    await page.goto(pathToFileURL(process.argv[2]).href, { waitUntil: "load" });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    times.push(Date.now() - start);
    await page.close();
}
await browser.close();
times.sort((a, b) => a - b);
console.log(`open-page: ${process.argv[2]}: ${times[2]} ms to load and paint (median of 5: ${times.join(" ")})`);
