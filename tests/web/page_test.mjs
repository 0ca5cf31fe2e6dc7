// The calculator's web page, opened from disk alone in a folder in
// Chromium, answers each dialogue below exactly as the native program
// answers the same input. It takes a paste, the end of input, Ctrl-D, the
// recall of earlier lines and a start again as a player means them; keeps
// the focus in the answer box and its screen bounded and in view; says why
// it could not start; asks the network for nothing and logs no error; and
// axe finds nothing wrong with it at a phone's size or a desktop's, light
// or dark.
//
// Usage: node page_test.mjs PAGE NATIVE_PROGRAM CHROMIUM
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { after, before, describe, test } from "node:test";
import {
  endedLine, lastLines, launchBrowser, nativeOutput, nativeRun, openPage, openUrl, paste,
  programOutput, sendAtOnce, sentTexts, typeAsAsked, waitForEnd, waitForQuestion, withinTime,
} from "./browser.mjs";

const [pagePath, native, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error("usage: node page_test.mjs PAGE NATIVE_PROGRAM CHROMIUM");
  process.exit(2);
}

const cycle = ["100", "100", "15", "100", "100", "100", "35", "50", "7", "30"];
const firstQuestion = "Type your character's STR\n";
// A row's own time, and a longer one for the runner should even closing
// the page hang; every wait in a row is shorter. A page that hangs fails
// its row with the screen's last lines, and the other rows still run.
const rowTime = 15000;
const row = { timeout: 2 * rowTime };

let browser;
before(async () => { browser = await launchBrowser(chromium); });
after(async () => { await browser?.close(); });

// Runs `body` on the page opened from disk; then no script error, console
// error or refusal of the page's policy may have come.
async function onPage(body) {
  await withinTime(await openPage(browser, pagePath), rowTime, async (page, opened) => {
    await body(page, opened);
    assert.deepEqual(opened.errors, []);
  });
}

async function box(page) {
  return page.$eval("#answer", (answer) => ({
    value: answer.value, caret: answer.selectionStart, disabled: answer.disabled,
  }));
}

async function setBox(page, value, start, end = start) {
  await page.$eval("#answer", (answer, value, start, end) => {
    answer.value = value;
    answer.setSelectionRange(start, end);
  }, value, start, end);
}

// How far the screen is from its end, in pixels, once it has followed its
// newest line (it does once a frame) or a second has passed.
async function fromEnd(page) {
  await page.waitForFunction(() => {
    const screen = document.getElementById("screen");
    return screen.scrollHeight - screen.scrollTop - screen.clientHeight <= 4;
  }, { timeout: 1000 }).catch(() => {});
  return page.$eval("#screen", (screen) =>
    screen.scrollHeight - screen.scrollTop - screen.clientHeight);
}

async function pressCtrl(page, key) {
  await page.keyboard.down("Control");
  await page.keyboard.press(key);
  await page.keyboard.up("Control");
}

describe("dialogues, as the native program answers them", () => {
  // Each row's lines, null for the end-of-input button, and whether they
  // are typed as the program asks for each or sent at once, before it asks.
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
    { name: "lines sent before the program asks", lines: [...cycle, ...cycle, "no"],
      typed: false },
    { name: "a thousand cycles",
      lines: [...Array.from({ length: 1000 }, () => cycle).flat(), "no"], typed: false },
    // Longer than the console's buffer: read in parts, carried over whole.
    { name: "2,100 cycles on one line",
      lines: [Array.from({ length: 2100 }, () => cycle.join(" ")).join(" "), "no"],
      typed: false },
  ];
  for (const { name, lines, typed } of dialogues) {
    test(name, row, () => onPage(async (page) => {
      if (typed) {
        await typeAsAsked(page, lines);
      } else {
        await waitForQuestion(page);
        await sendAtOnce(page, lines);
      }
      await waitForEnd(page);
      const expected = nativeOutput(native, lines);
      assert.equal(await programOutput(page), expected.output);
      assert.equal(await page.$eval("#ended", (ended) => ended.textContent),
                   endedLine(expected.status));
    }));
  }
});

describe("a paste", () => {
  // The box's text and selection before the paste; what the paste sends,
  // and what it leaves in the box, the caret after the text pasted.
  const pastes = [
    { name: "replaces the selection", value: "12", selection: [0, 2], text: "100\n",
      sent: ["100\n"], left: "", caret: 0 },
    { name: "goes in at the caret", value: "55", selection: [0, 0], text: "7\n",
      sent: ["7\n"], left: "55", caret: 0 },
    { name: "completes the line before the caret", value: "1", selection: [1, 1],
      text: "00\n5", sent: ["100\n"], left: "5", caret: 1 },
    { name: "sends its lines as they are, a lone CR within its line", value: "", selection: [0, 0],
      text: "100\r\n100\r15\n100\r", sent: ["100\r\n100\r15\n"], left: "100 ", caret: 4 },
  ];
  for (const { name, value, selection, text, sent, left, caret } of pastes) {
    test(name, row, () => onPage(async (page) => {
      await waitForQuestion(page);
      await setBox(page, value, ...selection);
      await page.focus("#answer");
      await paste(page, text);
      await waitForQuestion(page);
      assert.deepEqual(await sentTexts(page), sent);
      assert.deepEqual(await box(page), { value: left, caret, disabled: false });
      // The program took what was sent as a pipe gives it.
      assert.equal(await programOutput(page), nativeRun(native, sent.join("")).output);
    }));
  }

  test("of many lines is answered as the native program answers them", row,
       () => onPage(async (page) => {
         await waitForQuestion(page);
         await paste(page, "100\r\n100\n15 100\r100\n10");
         await waitForQuestion(page);
         assert.deepEqual(await sentTexts(page), ["100\r\n100\n15 100\r100\n"]);
         await typeAsAsked(page, ["0", "35", "50", "7", "30", "no"]);
         await waitForEnd(page);
         assert.equal(await programOutput(page),
                      nativeRun(native, "100\n100\n15 100\r100\n100\n35\n50\n7\n30\nno\n").output);
       }));
});

describe("the end of input", () => {
  // How the player ends the input with "30" typed in the box: the program
  // gets the 30 without a line feed, as at a terminal, and reports.
  const endings = [
    { name: "the button", end: (page) => page.click("#end") },
    { name: "Ctrl-D", end: (page) => pressCtrl(page, "d") },
    { name: "Ctrl-D with Caps Lock on", end: (page) => pressCtrl(page, "D") },
  ];
  for (const { name, end } of endings) {
    test(`by ${name} sends what is in the box first`, row, () => onPage(async (page) => {
      await typeAsAsked(page, cycle.slice(0, 9));
      await waitForQuestion(page);
      await page.type("#answer", "30");
      await end(page);
      await waitForEnd(page);
      const expected = nativeRun(native, `${cycle.slice(0, 9).join("\n")}\n30`);
      assert.match(expected.output, /Your final damage would be 26\n/);
      assert.equal(await programOutput(page), expected.output);
      assert.deepEqual((await sentTexts(page)).slice(-1), ["30"]);
      assert.equal((await box(page)).value, "");
    }));
  }

  test("by Ctrl-D in the empty box ends it there", row, () => onPage(async (page) => {
    await typeAsAsked(page, ["100"]);
    await waitForQuestion(page);
    await pressCtrl(page, "d");
    await waitForEnd(page);
    assert.equal(await programOutput(page), nativeOutput(native, ["100"]).output);
    assert.deepEqual(await sentTexts(page), ["100\n"]);
  }));
});

describe("once the program has ended", () => {
  test("nothing more can be sent", row, () => onPage(async (page) => {
    await sendAtOnce(page, ["100", "quit"]);
    await waitForEnd(page);
    const screen = await page.$eval("#screen", (element) => element.innerHTML);
    await page.click("#send");
    await page.$eval("#form", (form) => form.requestSubmit());
    await page.$eval("#end", (end) => end.click());
    assert.equal(await page.$eval("#screen", (element) => element.innerHTML), screen);
    assert.deepEqual(await page.$$eval("#form input, #form button",
                                       (controls) => controls.map((control) => control.disabled)),
                     [true, true, true, true]);
  }));

  test("a second Enter starts again below the report, which stays", row,
       () => onPage(async (page) => {
         await typeAsAsked(page, [...cycle, "no"]);
         await waitForEnd(page);
         assert.equal(await page.evaluate(() => document.activeElement.id), "again");
         await page.keyboard.press("Enter");
         await waitForQuestion(page);
         const expected = nativeOutput(native, [...cycle, "no"]).output;
         // The earlier run, then its closing line, then the new run's first
         // question.
         const earlier = await page.evaluate(() => {
           const pieces = [...document.getElementById("screen").children];
           const closing = pieces.findIndex((piece) => piece.classList.contains("ended"));
           return {
             output: pieces.slice(0, closing).filter((piece) => piece.nodeName === "SAMP")
               .map((piece) => piece.textContent).join(""),
             closing: pieces[closing]?.textContent,
           };
         });
         assert.deepEqual(earlier, { output: expected, closing: "The calculator has ended." });
         assert.equal(await programOutput(page), firstQuestion);
         assert.equal(await page.$eval("#ended", (ended) => ended.textContent), "");
       }));

  test("starting again runs the program anew, with an empty box", row,
       () => onPage(async (page) => {
         await waitForQuestion(page);
         await paste(page, "100\nquit\n55");
         await waitForEnd(page);
         assert.equal((await box(page)).value, "55");
         await page.click("#again");
         await waitForQuestion(page);
         assert.equal(await programOutput(page), firstQuestion);
         assert.deepEqual(await sentTexts(page), []);
         assert.deepEqual(await box(page), { value: "", caret: 0, disabled: false });
         assert.equal(await page.$eval("#again", (button) => button.hidden), true);
         assert.equal(await page.evaluate(() => document.activeElement.id), "answer");
         await typeAsAsked(page, [...cycle, "no"]);
         await waitForEnd(page);
         assert.equal(await programOutput(page), nativeOutput(native, [...cycle, "no"]).output);
       }));
});

describe("recall", () => {
  test("Up and Down bring back the lines sent, then the draft", row,
       () => onPage(async (page) => {
         await typeAsAsked(page, ["100", "", "200 15"]);
         await waitForQuestion(page);
         await page.type("#answer", "7");
         const seen = [];
         for (const key of ["ArrowUp", "ArrowUp", "ArrowUp", "ArrowDown", "ArrowDown",
                            "ArrowDown"]) {
           await page.keyboard.press(key);
           seen.push((await box(page)).value);
         }
         // The blank line is not kept; above the first line, Up stays there.
         assert.deepEqual(seen, ["200 15", "100", "100", "200 15", "7", "7"]);
         assert.equal((await box(page)).caret, 1);
       }));

  test("the last cycle's answers come back as one line, to change and send", row,
       () => onPage(async (page) => {
         // A wrong answer in the first cycle, the second begun on the line
         // that ends the first: the button is there only while the program
         // waits at the first question after a report.
         assert.equal(await page.$eval("#recall", (button) => button.disabled), true);
         await typeAsAsked(page, ["7 20", "x", "15 160 90 40 35 50 3"]);
         await waitForQuestion(page);
         assert.equal(await page.$eval("#recall", (button) => button.disabled), true);
         await typeAsAsked(page, ["11 1"]);
         await waitForQuestion(page);
         // Waiting at STAM: the record holds a cycle half done.
         assert.equal(await page.$eval("#recall", (button) => button.disabled), true);
         await typeAsAsked(page, [cycle.slice(1).join(" ")]);
         await waitForQuestion(page);
         await page.click("#recall");
         const recalled = ["1", ...cycle.slice(1)].join(" ");
         assert.deepEqual(await box(page),
                          { value: recalled, caret: recalled.length, disabled: false });
         assert.equal(await page.evaluate(() => document.activeElement.id), "answer");
         // The armor changed, sent, answers the ten questions.
         await page.keyboard.press("Backspace");
         await page.keyboard.press("Backspace");
         await page.type("#answer", "90");
         await page.keyboard.press("Enter");
         await typeAsAsked(page, ["no"]);
         await waitForEnd(page);
         const input = ["7 20", "x", "15 160 90 40 35 50 3", "11 1", cycle.slice(1).join(" "),
                        `${recalled.slice(0, -2)}90`, "no"];
         assert.equal(await programOutput(page), nativeOutput(native, input).output);
       }));
});

describe("the screen", () => {
  test("keeps at least 30,000 lines, the oldest dropped, and follows the newest", row,
       () => onPage(async (page) => {
         await waitForQuestion(page);
         const lines = [...Array.from({ length: 4000 }, () => cycle).flat(), "no"];
         await paste(page, lines.map((line) => `${line}\n`).join(""));
         await waitForEnd(page);
         const end = await fromEnd(page);
         const screen = await page.$eval("#screen", (element) => ({
           lines: element.textContent.split("\n").length - 1,
           text: element.textContent,
         }));
         // 4,000 cycles are 92,000 lines, and as many sent; whole pieces
         // are dropped, a paste's at most 30,000 lines, the program's at
         // most what it writes between two reads.
         assert.ok(screen.lines >= 30000 && screen.lines <= 60000, `${screen.lines} lines`);
         assert.ok(end <= 4, `${end} px from the end`);
         assert.ok(screen.text.endsWith(nativeOutput(native, lines).output.slice(-5000)));
       }));

  test("follows lines that wrap at a phone's width", row, () => onPage(async (page) => {
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    await waitForQuestion(page);
    // Each message is longer than the screen is wide: more lines than its
    // line feeds count.
    await paste(page, "2147483648\n".repeat(3000));
    await waitForQuestion(page);
    const end = await fromEnd(page);
    assert.ok(end <= 4, `${end} px from the end`);
  }));

  test("comes back to the newest question with the player's own line", row,
       () => onPage(async (page) => {
         await waitForQuestion(page);
         await sendAtOnce(page, Array.from({ length: 20 }, () => cycle).flat());
         await waitForQuestion(page);
         await page.$eval("#screen", (screen) => { screen.scrollTop = 0; });
         await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
         await typeAsAsked(page, cycle.slice(0, 3));
         await waitForQuestion(page);
         const end = await fromEnd(page);
         assert.ok(end <= 4, `${end} px from the end`);
       }));

  test("stays where the player scrolled it while the program writes", row,
       () => onPage(async (page) => {
         await waitForQuestion(page);
         const lines = [...Array.from({ length: 50000 }, () => cycle).flat(), "no"];
         // Once the page has followed the paste to its end, the player
         // scrolls up, the program still writing.
         await paste(page, lines.map((line) => `${line}\n`).join(""));
         const runningThen = await page.evaluate(async () => {
           const screen = document.getElementById("screen");
           while (screen.scrollTop === 0) {
             await new Promise((resolve) => { requestAnimationFrame(resolve); });
           }
           screen.scrollTop = 100;
           return document.getElementById("ended").textContent === "";
         });
         assert.ok(runningThen, "the program had ended before the player scrolled");
         await waitForEnd(page);
         assert.ok(await fromEnd(page) > 100000);
       }));
});

test("each line typed is shown in a <kbd>, and the answer box keeps the focus", row,
     () => onPage(async (page) => {
       await typeAsAsked(page, ["100", "100 15"]);
       await waitForQuestion(page);
       assert.deepEqual(await sentTexts(page), ["100\n", "100 15\n"]);
       assert.equal(await page.evaluate(() => document.activeElement.id), "answer");
       assert.equal((await box(page)).value, "");
     }));

test("the page asks the network for nothing", row, () => onPage(async (page, opened) => {
  await sendAtOnce(page, [...cycle, "no"]);
  await waitForEnd(page);
  assert.deepEqual(opened.requests, [opened.url]);
}));

// Serves the page alone at /damagecalc.html, with `headers` beside its type.
async function serve(headers, body) {
  const html = readFileSync(pagePath);
  const server = createServer((request, response) => {
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8", ...headers });
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}/damagecalc.html`;
  try {
    await withinTime(await openUrl(browser, url), rowTime, (page, opened) => body(opened));
  } finally {
    server.close();
  }
}

test("served by a web server, it answers as from disk", row, () => serve({}, async (opened) => {
  await typeAsAsked(opened.page, [...cycle, "no"]);
  await waitForEnd(opened.page);
  assert.equal(await programOutput(opened.page), nativeOutput(native, [...cycle, "no"]).output);
  assert.deepEqual(opened.requests, [opened.url]);
  assert.deepEqual(opened.errors, []);
}));

test("a browser that will not compile the program says that it could not start, and why", row,
     () => serve({ "Content-Security-Policy": "script-src 'unsafe-inline'" }, async (opened) => {
       await waitForEnd(opened.page);
       const ended = await opened.page.$eval("#ended", (element) => element.textContent);
       assert.match(ended, /^The calculator could not start: CompileError: .*Content Security Policy/);
       assert.equal((await box(opened.page)).disabled, true);
       // The browser's own refusal is all that is logged.
       assert.ok(opened.errors.length > 0);
       assert.ok(opened.errors.every((error) => /wasm-eval|wasm-unsafe-eval|script-src/.test(error)),
                 opened.errors.join("\n"));
     }));

describe("at a phone's size and a desktop's, light and dark", () => {
  const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"),
                                 "utf8");
  const viewports = [
    { name: "a phone", viewport: { width: 390, height: 844, isMobile: true, hasTouch: true,
                                   deviceScaleFactor: 3 } },
    { name: "a desktop", viewport: { width: 1280, height: 800 } },
  ];
  async function violations(page) {
    await page.evaluate(axeSource);
    const results = await page.evaluate(() => window.axe.run(document,
                                                            { resultTypes: ["violations"] }));
    return results.violations.map((violation) =>
      `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`);
  }
  for (const { name, viewport } of viewports) {
    for (const scheme of ["light", "dark"]) {
      test(`${name}, ${scheme}: axe finds nothing at the start, after cycles, at the end and `
           + "started again", row, () => onPage(async (page) => {
             await page.setViewport(viewport);
             await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
             const found = {};
             await waitForQuestion(page);
             found.start = await violations(page);
             // Three cycles on one line: enough for the screen to scroll.
             await typeAsAsked(page, [Array(3).fill(cycle.join(" ")).join(" ")]);
             await waitForQuestion(page);
             found.cycles = await violations(page);
             await typeAsAsked(page, ["no"]);
             await waitForEnd(page);
             found.end = await violations(page);
             await page.click("#again");
             await waitForQuestion(page);
             found.again = await violations(page);
             assert.deepEqual(found, { start: [], cycles: [], end: [], again: [] });
           }));
    }
  }

  test("a phone's touch targets are 44 by 44 CSS pixels at least", row,
       () => onPage(async (page) => {
         await page.setViewport(viewports[0].viewport);
         await sendAtOnce(page, ["quit"]);
         await waitForEnd(page);
         const small = await page.$$eval("input, button", (controls) => controls
           .map((control) => ({ id: control.id, box: control.getBoundingClientRect() }))
           .filter(({ box }) => box.width < 44 || box.height < 44)
           .map(({ id, box }) => `${id}: ${box.width} by ${box.height}`));
         assert.deepEqual(small, []);
       }));
});

test("a row that times out says what the screen showed", row, () => onPage(async (page) => {
  await waitForQuestion(page);
  await assert.rejects(waitForEnd(page, { timeout: 200 }),
                       (error) => error.message.includes(firstQuestion.trim()));
  assert.equal(await lastLines(page, 1), firstQuestion.trim());
}));
