// The contest page as a person sees it, in headless Chromium driven by
// Playwright: every test with its picture, every contestant's row with its
// cells and marks as the table gives them, a cell's link that leads to its
// explanation, no request that leaves the page and no error in the console.
//
//     node report_test.mjs PAGE.html TABLE.csv [SCREENSHOT.png]
//
// Chromium is found as CHROMIUM names it, or as `chromium` on PATH. Exits 0
// when all holds, 1 when something does not, 77 (skipped) when there is no
// Chromium or no Playwright, except under CI, where that is a failure.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";

const [page_path, table_path, screenshot] = process.argv.slice(2);
const ci = !!process.env.CI;

function skip(why) {
    console.log(`report_test: ${why}` + (ci ? " (under CI the test must run)" : ": skipped"));
    process.exit(ci ? 1 : 77);
}

function chromium_path() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ["chromium", "chromium-browser"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
        } catch {}
    }
    return "";
}

// The table's rows, as RFC 4180 reads them.
function csv(text) {
    const rows = [];
    let row = [], field = "", quoted = false;
    for (let i = 0; i < text.length; ++i) {
        const c = text[i];
        if (quoted) {
            if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
            else if (c === '"') quoted = false;
            else field += c;
        } else if (c === '"') quoted = true;
        else if (c === ",") { row.push(field); field = ""; }
        else if (c === "\r" && text[i + 1] === "\n") { row.push(field); rows.push(row); row = []; field = ""; ++i; }
        else field += c;
    }
    return rows;
}

let playwright;
try {
    playwright = await import("playwright-core");
} catch {
    skip("no playwright-core (./run-tests installs it: npm ci in jury/tests/browser)");
}
const executable = chromium_path();
if (!executable) skip("no chromium on PATH (Debian: apt-get install chromium)");

const failures = [];
const check = (holds, what) => { if (!holds) failures.push(what); };

const rows = csv(readFileSync(table_path, "utf8"));
const header = rows[0];
const tests = header.slice(1, -2);
const people = rows.slice(1);
const root = process.getuid?.() === 0;
const browser = await playwright.chromium.launch({
    executablePath: executable,
    // The sandbox stays on for every user but root, where Chromium will not start with it.
    chromiumSandbox: !root,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
});
try {
    const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
    const left = [];
    page.on("request", (r) => { if (!/^(file|data|about):/.test(r.url())) left.push(r.url()); });
    page.on("console", (m) => { if (m.type() === "error") failures.push(`console error: ${m.text()}`); });
    page.on("pageerror", (e) => failures.push(`page error: ${e.message}`));
    await page.goto(pathToFileURL(page_path).href, { waitUntil: "load" });

    // Every test: a heading a person sees, and a picture with its elements.
    for (let t = 0; t < tests.length; ++t) {
        const section = page.locator(`section#t${t + 1}`);
        check(await section.count() === 1, `no section for test ${tests[t]}`);
        const heading = (await section.locator("h3").innerText()).split(" ")[0];
        check(heading === tests[t], `test ${t + 1} is headed ${heading}, not ${tests[t]}`);
        check(await section.locator(".validation").isVisible(), `test ${tests[t]}: no validation shown`);
        const svg = section.locator("figure svg");
        check(await svg.count() === 1 && await svg.isVisible(), `test ${tests[t]}: no picture shown`);
        if (await svg.count() === 1) {
            const box = await svg.boundingBox();
            check(box && box.width > 100 && box.height > 100, `test ${tests[t]}: the picture is ${JSON.stringify(box)}`);
            const drawn = await svg.locator("polyline.heights, g.start rect, g.target rect").count();
            check(drawn > 0, `test ${tests[t]}: the picture holds no heights and no sequences`);
            const marked = await svg.locator("line.reference, circle, rect.kept, rect.front, rect.back").count();
            check(marked > 0, `test ${tests[t]}: the picture marks no reference and no moves`);
        }
    }

    // Every contestant: a row, each cell as the table gives it, marked where the other side differs.
    const matrix = page.locator("table#matrix");
    check(await matrix.isVisible(), "no verdict matrix shown");
    const heads = await matrix.locator("thead th").allInnerTexts();
    check(JSON.stringify(heads.slice(1, -2)) === JSON.stringify(tests), `the matrix heads ${heads} are not the tests ${tests}`);
    check(await matrix.locator("tbody tr").count() === people.length, "not a row a contestant");
    for (let c = 0; c < people.length; ++c) {
        const row = matrix.locator(`tbody tr#c${c + 1}`);
        const name = await row.locator("th").innerText();
        check(name === people[c][0], `row ${c + 1} is ${name}, not ${people[c][0]}`);
        const cells = await row.locator("td").evaluateAll((tds) =>
            tds.map((td) => ({ text: td.innerText, marked: td.classList.contains("d"),
                               outline: getComputedStyle(td).outlineStyle, href: td.querySelector("a")?.getAttribute("href") })));
        check(cells.length === tests.length + 2, `${people[c][0]}: ${cells.length} cells`);
        const differs = new Set(people[c][tests.length + 2].split(" ").filter((s) => s));
        for (let t = 0; t < tests.length; ++t) {
            const want = people[c][t + 1] + (differs.has(tests[t]) ? "*" : "");
            check(cells[t].text === want, `${people[c][0]} on ${tests[t]}: the cell shows ${cells[t].text}, the table ${want}`);
            check(cells[t].marked === differs.has(tests[t]) && (cells[t].outline !== "none") === differs.has(tests[t]),
                  `${people[c][0]} on ${tests[t]}: the mark is not what the table says`);
            check(/^#e[0-9]+$/.test(cells[t].href ?? ""), `${people[c][0]} on ${tests[t]}: no link to an explanation`);
        }
        check(cells[tests.length].text === people[c][tests.length + 1], `${people[c][0]}: accepted ${cells[tests.length].text}`);
    }

    const dangling = await matrix.locator("tbody td a").evaluateAll((as) =>
        as.map((a) => a.getAttribute("href")).filter((h) => !document.getElementById(h.slice(1))));
    check(dangling.length === 0, `links that lead nowhere: ${dangling.slice(0, 5).join(" ")}`);

    // A cell's link leads to its explanation: the first cell, the last and each marked one.
    const links = matrix.locator("tbody td a");
    const count = await links.count();
    const picked = new Set([0, count - 1]);
    for (let i = 0; i < count; ++i) if (await links.nth(i).evaluate((a) => a.parentElement.classList.contains("d"))) picked.add(i);
    for (const i of picked) {
        if (i < 0) continue;
        const link = links.nth(i);
        const href = await link.getAttribute("href");
        await link.click();
        check(await page.evaluate(() => location.hash) === href, `the link ${href} does not lead there`);
        const target = page.locator(href);
        check(await target.isVisible(), `${href} is not shown`);
        check(await target.evaluate((e) => { const r = e.getBoundingClientRect(); return r.top >= -1 && r.top < innerHeight; }),
              `${href} is not scrolled into view`);
        const text = await target.innerText();
        check(/^verdict: /.test(text) && /\nreason: /.test(text), `${href} does not explain: ${text.slice(0, 80)}`);
        const score = await link.innerText();
        const verdict = text.split("\n")[0];
        const agrees = score.startsWith("10") ? /accepted/.test(verdict)
                     : score.startsWith("0") || score.startsWith("none") ? /rejected/.test(verdict)
                     : score.startsWith("fault") ? /at fault/.test(verdict) : /none/.test(verdict);
        check(agrees, `the cell ${score} leads to "${verdict}"`);
    }
    if (screenshot) await page.screenshot({ path: screenshot, fullPage: false });
    check(left.length === 0, `requests that leave the page: ${left.join(" ")}`);
} finally {
    await browser.close();
}
if (failures.length > 0) {
    for (const f of failures) console.log(`report_test: ${f}`);
    process.exit(1);
}
console.log(`report_test: ${page_path}: ${tests.length} tests and ${people.length} contestants as the table gives them`);
