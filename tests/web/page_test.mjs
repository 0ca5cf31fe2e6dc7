// The calculator's web page, opened from disk alone in a folder in
// Chromium, answers each dialogue below exactly as the native program
// answers the same lines; it starts again from the first question, keeps
// the focus in the answer box, asks the network for nothing, and answers
// the same when a web server serves it.
//
// Usage: node page_test.mjs PAGE NATIVE_PROGRAM CHROMIUM
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { after, before, test } from "node:test";
import {
  launchBrowser, nativeOutput, openPage, openUrl, paste, programOutput, sendAtOnce,
  typeAsAsked, waitForEnd,
} from "./browser.mjs";

const [pagePath, native, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error("usage: node page_test.mjs PAGE NATIVE_PROGRAM CHROMIUM");
  process.exit(2);
}

const cycle = ["100", "100", "15", "100", "100", "100", "35", "50", "7", "30"];

// Each row's lines, null for the end-of-input button, and whether they are
// typed as the program asks for each or sent at once, before it asks.
const dialogues = [
  { name: "the README's cycle, then no", lines: [...cycle, "no"], typed: true },
  { name: "answers typed ahead on one line", lines: [cycle.join(" "), "no"], typed: true },
  { name: "a wrong answer drops the rest of its line",
    lines: ["100 100 abc 100 100 100 35 50 7 30", "15", ...cycle.slice(3), null], typed: true },
  { name: "out of range", lines: ["2147483648", "-2147483649", "2147483647", null], typed: true },
  { name: "quit at a question", lines: ["100", "100", "quit"], typed: true },
  { name: "no at the first question", lines: ["no"], typed: true },
  { name: "the end of input in the middle of a cycle", lines: ["100", "100", "15", null],
    typed: true },
  { name: "blank lines, words and signs", lines: ["", "  ", "+7", "-3", "5-15", "12.7", "yes",
    "n o", "NO", "Quit"], typed: true },
  { name: "lines sent before the program asks", lines: [...cycle, ...cycle, "no"], typed: false },
  { name: "a thousand cycles",
    lines: [...Array.from({ length: 1000 }, () => cycle).flat(), "no"], typed: false },
];

let browser;
before(async () => { browser = await launchBrowser(chromium); });
after(async () => { await browser?.close(); });

for (const { name, lines, typed } of dialogues) {
  test(`${name}: as the native program`, async () => {
    const opened = await openPage(browser, pagePath);
    try {
      if (typed) {
        await typeAsAsked(opened.page, lines);
      } else {
        await sendAtOnce(opened.page, lines);
      }
      await waitForEnd(opened.page);
      const expected = nativeOutput(native, lines);
      assert.equal(await programOutput(opened.page), expected.output);
      const ended = await opened.page.$eval("#ended", (element) => element.textContent);
      assert.equal(ended, expected.status === 0 ? "The calculator has ended."
                                                : `The calculator has ended with status ${expected.status}.`);
      assert.deepEqual(opened.errors, []);
    } finally {
      await opened.close();
    }
  });
}

test("each line typed is shown in a <kbd>, and the answer box keeps the focus", async () => {
  const opened = await openPage(browser, pagePath);
  try {
    await typeAsAsked(opened.page, ["100", "100 15"]);
    await opened.page.waitForSelector("#screen[data-waiting]");
    const state = await opened.page.evaluate(() => ({
      typed: [...document.querySelectorAll("#screen kbd")].map((kbd) => kbd.textContent),
      focused: document.activeElement.id,
      box: document.getElementById("answer").value,
    }));
    assert.deepEqual(state, { typed: ["100\n", "100 15\n"], focused: "answer", box: "" });
  } finally {
    await opened.close();
  }
});

test("lines pasted at once are sent one by one, what follows the last stays", async () => {
  const opened = await openPage(browser, pagePath);
  try {
    await opened.page.waitForSelector("#screen[data-waiting]");
    await paste(opened.page, "100\r\n100\n15 100\r100\n10");
    await opened.page.waitForSelector("#screen[data-waiting]");
    const state = await opened.page.evaluate(() => ({
      typed: [...document.querySelectorAll("#screen kbd")].map((kbd) => kbd.textContent),
      box: document.getElementById("answer").value,
    }));
    assert.deepEqual(state, { typed: ["100\n", "100\n", "15 100\n", "100\n"], box: "10" });
    await typeAsAsked(opened.page, ["0", "35", "50", "7", "30", "no"]);
    await waitForEnd(opened.page);
    assert.equal(await programOutput(opened.page),
                 nativeOutput(native, ["100", "100", "15 100", "100", "100", ...cycle.slice(6), "no"])
                   .output);
  } finally {
    await opened.close();
  }
});

test("Ctrl-D in the empty answer box ends the input", async () => {
  const opened = await openPage(browser, pagePath);
  try {
    await typeAsAsked(opened.page, ["100"]);
    await opened.page.waitForSelector("#screen[data-waiting]");
    await opened.page.keyboard.down("Control");
    await opened.page.keyboard.press("d");
    await opened.page.keyboard.up("Control");
    await waitForEnd(opened.page);
    assert.equal(await programOutput(opened.page), nativeOutput(native, ["100"]).output);
  } finally {
    await opened.close();
  }
});

test("starting again runs the program anew from its first question", async () => {
  const opened = await openPage(browser, pagePath);
  try {
    await sendAtOnce(opened.page, ["100", "100", "quit"]);
    await waitForEnd(opened.page);
    await opened.page.click("#again");
    await opened.page.waitForSelector("#screen[data-waiting]");
    assert.equal(await programOutput(opened.page), "Type your character's STR\n");
    assert.equal(await opened.page.$$eval("#screen kbd", (typed) => typed.length), 0);
    assert.equal(await opened.page.$eval("#again", (button) => button.hidden), true);
    await typeAsAsked(opened.page, [...cycle, "no"]);
    await waitForEnd(opened.page);
    assert.equal(await programOutput(opened.page), nativeOutput(native, [...cycle, "no"]).output);
  } finally {
    await opened.close();
  }
});

test("the page asks the network for nothing", async () => {
  const opened = await openPage(browser, pagePath);
  try {
    await sendAtOnce(opened.page, [...cycle, "no"]);
    await waitForEnd(opened.page);
    assert.deepEqual(opened.requests, [opened.url]);
  } finally {
    await opened.close();
  }
});

test("served by a web server, it answers as from disk", async () => {
  const html = readFileSync(pagePath);
  const server = createServer((request, response) => {
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}/damagecalc.html`;
  const opened = await openUrl(browser, url);
  try {
    await typeAsAsked(opened.page, [...cycle, "no"]);
    await waitForEnd(opened.page);
    assert.equal(await programOutput(opened.page), nativeOutput(native, [...cycle, "no"]).output);
    assert.deepEqual(opened.requests, [url]);
  } finally {
    await opened.close();
    server.close();
  }
});
