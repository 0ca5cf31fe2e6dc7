// Drives the calculator's page, damagecalc.html, in Chromium through
// puppeteer-core, as a player would: loaded from disk alone in a folder,
// lines sent to it, its screen read back. Shared by the page's test and its
// benchmark.
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

// Chromium as root runs only without its sandbox; nothing of the machine's
// own is let in (no background requests, no first-run, a profile of its own).
export async function launchBrowser(executablePath) {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync"];
  if (process.getuid?.() === 0) {
    args.push("--no-sandbox");
  }
  return puppeteer.launch({ executablePath, headless: true, args });
}

// The page at `url`; every request it makes is kept in `requests`, every
// error of its scripts in `errors`.
export async function openUrl(browser, url) {
  const page = await browser.newPage();
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url);
  return { page, requests, errors, url, close: () => page.close() };
}

// The page, copied alone into a new folder and opened from there.
export async function openPage(browser, pagePath) {
  const folder = mkdtempSync(join(tmpdir(), "damagecalc-page-"));
  const copy = join(folder, "damagecalc.html");
  copyFileSync(pagePath, copy);
  const opened = await openUrl(browser, pathToFileURL(copy).href);
  return {
    ...opened,
    close: async () => {
      await opened.close();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// Sends `lines` at once, as many as there are, without waiting for the
// program to ask; `null` is the end of input.
export async function sendAtOnce(page, lines) {
  await page.evaluate((lines) => {
    const form = document.getElementById("form");
    const answer = document.getElementById("answer");
    for (const line of lines) {
      if (line === null) {
        document.getElementById("end").click();
      } else {
        answer.value = line;
        form.requestSubmit();
      }
    }
  }, lines);
}

// Pastes `text` into the answer box at once, as the clipboard would.
export async function paste(page, text) {
  await page.evaluate((text) => {
    const pasted = new DataTransfer();
    pasted.setData("text/plain", text);
    document.getElementById("answer").dispatchEvent(
      new ClipboardEvent("paste", { clipboardData: pasted, bubbles: true, cancelable: true }));
  }, text);
}

// Types each line on the keyboard once the program waits for it, and Enter;
// `null` is the end-of-input button, pressed the same way.
export async function typeAsAsked(page, lines) {
  for (const line of lines) {
    await page.waitForSelector("#screen[data-waiting]");
    if (line === null) {
      await page.click("#end");
    } else {
      await page.type("#answer", line);
      await page.keyboard.press("Enter");
    }
  }
}

// Waits until the program has ended, and shows the start-again button.
export async function waitForEnd(page, timeout = 60000) {
  await page.waitForSelector("#again:not([hidden])", { visible: true, timeout });
}

// What the program wrote: the screen's text without the lines sent.
export async function programOutput(page) {
  return page.evaluate(() =>
    [...document.getElementById("screen").childNodes]
      .filter((node) => node.nodeName !== "KBD")
      .map((node) => node.textContent)
      .join(""));
}

// What the native program writes for the same lines, each ended by a line
// feed, the input ending after the last or at the first `null`.
export function nativeOutput(program, lines) {
  const end = lines.indexOf(null);
  const input = (end < 0 ? lines : lines.slice(0, end)).map((line) => line + "\n").join("");
  const run = spawnSync(program, [], { input, maxBuffer: 1 << 30 });
  if (run.error) {
    throw run.error;
  }
  return { output: run.stdout.toString("utf8"), status: run.status };
}
