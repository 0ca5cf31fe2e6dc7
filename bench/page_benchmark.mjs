// What the web page costs, beside the native program given the same lines
// piped: 10,000 and 100,000 cycles pasted into its answer box at once, from
// the paste to the end of the program, and the longest the page goes
// without painting a frame meanwhile; the time from a typed line's Enter to
// its next question painted, with 1,000 cycles on the screen; and the
// renderer's memory after 100,000 cycles. Wall-clock times, the best of a
// few runs: a benchmark, not a test, as the machine is shared.
//
// Usage: node page_benchmark.mjs PAGE NATIVE_PROGRAM CHROMIUM, from the web
// build's tests/web folder, beside browser.mjs and the modules it imports:
// cmake --build --preset web --target page_benchmark runs it there.
import { readFileSync, readdirSync } from "node:fs";
import {
  launchBrowser, nativeRun, openPage, paste, programOutput, waitForEnd, waitForQuestion,
} from "./browser.mjs";

const [pagePath, native, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error("usage: node page_benchmark.mjs PAGE NATIVE_PROGRAM CHROMIUM");
  process.exit(2);
}
const runs = 3;
const cycle = "100\n100\n15\n100\n100\n100\n35\n50\n7\n30\n";
const input = (cycles) => `${cycle.repeat(cycles)}no\n`;

function seconds(start) {
  return Number(process.hrtime.bigint() - start) / 1e9;
}

function best(times, digits = 3) {
  return Math.min(...times).toFixed(digits);
}

function timeNative(cycles) {
  const times = [];
  let output = "";
  for (let run = 0; run < runs; ++run) {
    const start = process.hrtime.bigint();
    output = nativeRun(native, input(cycles)).output;
    times.push(seconds(start));
  }
  return { times, output };
}

// Pastes `cycles` cycles into a new page, once it asks and `beforePaste` has
// run: the seconds to the program's end, and the longest gap between two
// frames meanwhile, in milliseconds.
async function timePaste(browser, cycles, expected, beforePaste = () => {}) {
  const opened = await openPage(browser, pagePath);
  try {
    await waitForQuestion(opened.page);
    beforePaste();
    await opened.page.evaluate(() => {
      window.frameGaps = { last: performance.now(), longest: 0, running: true };
      const frame = (now) => {
        window.frameGaps.longest = Math.max(window.frameGaps.longest, now - window.frameGaps.last);
        window.frameGaps.last = now;
        if (window.frameGaps.running) {
          requestAnimationFrame(frame);
        }
      };
      requestAnimationFrame(frame);
    });
    const start = process.hrtime.bigint();
    await paste(opened.page, input(cycles));
    await waitForEnd(opened.page, { timeout: 0 });
    const time = seconds(start);
    const longestGap = await opened.page.evaluate(() => {
      window.frameGaps.running = false;
      return window.frameGaps.longest;
    });
    const output = await programOutput(opened.page);
    if (!expected.endsWith(output.slice(-100000))) {
      throw new Error("the page did not write what the native program writes");
    }
    return { time, longestGap, opened };
  } catch (error) {
    await opened.close();
    throw error;
  }
}

// The resident memory of the browser's renderers, the processes of type
// renderer among its descendants, from /proc: Linux only.
function rendererMemory(browser) {
  const processes = new Map();  // pid: { parent, command, resident }
  try {
    for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
      try {
        const status = readFileSync(`/proc/${pid}/status`, "utf8");
        processes.set(Number(pid), {
          parent: Number(/^PPid:\s+(\d+)/m.exec(status)?.[1]),
          command: readFileSync(`/proc/${pid}/cmdline`, "utf8"),
          resident: Number(/^VmRSS:\s+(\d+) kB/m.exec(status)?.[1] ?? 0) * 1024,
        });
      } catch {
        // A process that ended meanwhile.
      }
    }
  } catch {
    return null;
  }
  const descends = (pid) => {
    for (let at = processes.get(pid); at; at = processes.get(at.parent)) {
      if (at.parent === browser.process().pid) {
        return true;
      }
    }
    return false;
  };
  let total = 0;
  for (const [pid, { command, resident }] of processes) {
    if (command.includes("--type=renderer") && descends(pid)) {
      total += resident;
    }
  }
  return total;
}

// Types `count` lines, each once the program asks: from each Enter to the
// frame after its next question is on the screen, in milliseconds.
async function timeTyped(page, count) {
  await page.evaluate(() => {
    window.latencies = [];
    const screen = document.getElementById("screen");
    let enter = null;
    document.getElementById("answer").addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        enter = event.timeStamp;
      }
    }, true);
    new MutationObserver(() => {
      if (enter !== null && screen.lastChild?.nodeName === "SAMP") {
        const start = enter;
        enter = null;
        // Painted by the time a task queued from the next frame runs.
        requestAnimationFrame(() => setTimeout(() => {
          window.latencies.push(performance.now() - start);
        }, 0));
      }
    }).observe(screen, { childList: true });
  });
  for (let line = 0; line < count; ++line) {
    await waitForQuestion(page);
    await page.type("#answer", "100");
    await page.keyboard.press("Enter");
    await page.waitForFunction((done) => window.latencies.length > done, {}, line);
  }
  return page.evaluate(() => window.latencies);
}

const small = timeNative(10000);
const large = timeNative(100000);

const browser = await launchBrowser(chromium);
try {
  for (const blank of await browser.pages()) {
    await blank.close();
  }
  const pasted = [];
  const gaps = [];
  for (let run = 0; run < runs; ++run) {
    const { time, longestGap, opened } = await timePaste(browser, 10000, small.output);
    pasted.push(time);
    gaps.push(longestGap);
    await opened.close();
  }

  let freshMemory = null;
  const { time: largeTime, longestGap: largeGap, opened } =
    await timePaste(browser, 100000, large.output, () => { freshMemory = rendererMemory(browser); });
  // What the page still holds, once its garbage is collected.
  await (await opened.page.createCDPSession()).send("HeapProfiler.collectGarbage");
  const memory = rendererMemory(browser);
  const { JSHeapUsedSize: heap, Nodes: nodes } = await opened.page.metrics();
  const lines = await opened.page.$eval("#screen",
                                        (screen) => screen.textContent.split("\n").length - 1);
  await opened.close();

  const typed = await openPage(browser, pagePath);
  await waitForQuestion(typed.page);
  await paste(typed.page, cycle.repeat(1000));
  await waitForQuestion(typed.page);
  const latencies = (await timeTyped(typed.page, 30)).sort((a, b) => a - b);
  await typed.close();

  const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;
  console.log(`10,000 cycles pasted, best of ${runs} runs:`);
  console.log(`  the page:                   ${best(pasted)} s, ` +
              `longest between two frames ${best(gaps, 0)} ms`);
  console.log(`  the native program, piped:  ${best(small.times)} s`);
  console.log("100,000 cycles pasted, one run:");
  console.log(`  the page:                   ${largeTime.toFixed(3)} s, ` +
              `longest between two frames ${largeGap.toFixed(0)} ms`);
  console.log(`  the native program, piped:  ${best(large.times)} s (best of ${runs})`);
  console.log(`  then the renderer holds:    ${memory === null ? "(no /proc here)" : mb(memory)}` +
              ` resident (${freshMemory === null ? "?" : mb(freshMemory)} before the paste), ${mb(heap)} of script heap, ${nodes} DOM nodes, ` +
              `${lines} lines on the screen`);
  console.log(`A typed line to its next question painted, with 1,000 cycles on the screen, ` +
              `${latencies.length} lines:`);
  console.log(`  median ${latencies[latencies.length >> 1].toFixed(1)} ms, ` +
              `slowest ${latencies[latencies.length - 1].toFixed(1)} ms`);
} finally {
  await browser.close();
}
