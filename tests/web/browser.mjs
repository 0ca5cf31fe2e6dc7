// Drives the calculator's page, damagecalc.html, in Chromium through
// puppeteer-core, as a player would: loaded from disk alone in a folder or
// from a server on 127.0.0.1, input sent to it, its screen read back.
// Shared by the page's test, the site's test and the page's benchmark.
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

// Every wait is this long at most.
export const timeout = 10000;

// Chromium as root runs only without its sandbox. Nothing of the machine's
// own is let in (no background requests, no first-run, a profile of its
// own), and no name resolves but 127.0.0.1, so that the browser reaches no
// other host and every request a page makes is one the test sees.
export async function launchBrowser(executablePath) {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"];
  if (process.getuid?.() === 0) {
    args.push("--no-sandbox");
  }
  return puppeteer.launch({ executablePath, headless: true, args });
}

// The page at `url`. Every request it makes for an address is kept in
// `requests` (its program, a data: URL, is none); every
// error of its scripts, every error on its console and every refusal of its
// policy in `errors`.
export async function openUrl(browser, url) {
  const page = await browser.newPage();
  page.setDefaultTimeout(timeout);
  const requests = [];
  page.on("request", (request) => {
    if (!request.url().startsWith("data:")) {
      requests.push(request.url());
    }
  });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") {
      errors.push(`console: ${message.text()}`);
    }
  });
  await page.exposeFunction("reportViolation", (violation) => errors.push(violation));
  await page.evaluateOnNewDocument(() => {
    document.addEventListener("securitypolicyviolation", (event) => {
      window.reportViolation(`refused by ${event.violatedDirective}: ${event.blockedURI}`);
    });
  });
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

// The last lines on the screen, for a message; within a second, as a page
// that hangs answers nothing.
export async function lastLines(page, count = 8) {
  const text = await Promise.race([
    page.$eval("#screen", (screen) => screen.innerText).catch(String),
    new Promise((resolve) => { setTimeout(resolve, 1000, "(the page does not answer)"); }),
  ]);
  return text.replace(/\n+$/, "").split("\n").slice(-count).join("\n");
}

// Runs `body` on the page `opened`, failing it after `limit` milliseconds
// with the screen's last lines: a page that hangs answers no call, and the
// page is closed, so that it holds up no other.
export async function withinTime(opened, limit, body) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(async () => {
      reject(new Error(`over ${limit} ms; the screen ends with:\n${await lastLines(opened.page)}`));
    }, limit);
  });
  try {
    await Promise.race([body(opened.page, opened), late]);
  } finally {
    clearTimeout(timer);
    await opened.close();
  }
}

// Waits for `selector`; a wait that times out fails with the screen's last
// lines in its message.
export async function waitFor(page, selector, options = {}) {
  try {
    return await page.waitForSelector(selector, { timeout, ...options });
  } catch (error) {
    throw new Error(`${error.message}; the screen ends with:\n${await lastLines(page)}`);
  }
}

// Waits until the program waits for input.
export function waitForQuestion(page, options) {
  return waitFor(page, "#screen[data-waiting]", options);
}

// Waits until the program has ended, and shows the start-again button.
export function waitForEnd(page, options) {
  return waitFor(page, "#again:not([hidden])", { visible: true, ...options });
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
    await waitForQuestion(page);
    if (line === null) {
      await page.click("#end");
    } else {
      await page.type("#answer", line);
      await page.keyboard.press("Enter");
    }
  }
}

// What the program wrote in the run on the screen now, each piece in a
// <samp>; or what the player sent, each piece in a <kbd>.
async function runPieces(page, tag) {
  return page.evaluate((tag) => {
    const pieces = [...document.getElementById("screen").children];
    const start = pieces.findLastIndex((piece) => piece.classList.contains("ended")) + 1;
    return pieces.slice(start).filter((piece) => piece.nodeName === tag)
      .map((piece) => piece.textContent);
  }, tag);
}

export async function programOutput(page) {
  return (await runPieces(page, "SAMP")).join("");
}

export function sentTexts(page) {
  return runPieces(page, "KBD");
}

// What the native program writes given `input` on its standard input, and
// its exit status.
export function nativeRun(program, input) {
  const run = spawnSync(program, [], { input, maxBuffer: 1 << 30 });
  if (run.error) {
    throw run.error;
  }
  return { output: run.stdout.toString("utf8"), status: run.status };
}

// The same for `lines`, each ended by a line feed, the input ending after
// the last or at the first `null`.
export function nativeOutput(program, lines) {
  const end = lines.indexOf(null);
  return nativeRun(program, (end < 0 ? lines : lines.slice(0, end))
    .map((line) => line + "\n").join(""));
}

// The line that says how the native program's run ended, as the page says
// it.
export function endedLine(status) {
  return status === 0 ? "The calculator has ended."
                      : `The calculator has ended with status ${status}.`;
}
