// How long the web page takes to answer 10,000 cycles pasted into its answer
// box at once, beside the native program given the same lines on its
// standard input. Wall-clock time, the best of a few runs: a benchmark,
// not a test, as the machine is shared.
//
// Usage: node page_benchmark.mjs PAGE NATIVE_PROGRAM CHROMIUM
import { spawnSync } from "node:child_process";
import { launchBrowser, openPage, paste, programOutput, waitForEnd } from "./browser.mjs";

const [pagePath, native, chromium] = process.argv.slice(2);
const cycles = 10000;
const runs = 3;
const cycle = "100\n100\n15\n100\n100\n100\n35\n50\n7\n30\n";
const input = cycle.repeat(cycles) + "no\n";

function best(times) {
  return Math.min(...times).toFixed(3);
}

const nativeTimes = [];
let nativeOutput = "";
for (let run = 0; run < runs; ++run) {
  const start = process.hrtime.bigint();
  nativeOutput = spawnSync(native, [], { input, maxBuffer: 1 << 30 }).stdout.toString();
  nativeTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
}

const browser = await launchBrowser(chromium);
const pageTimes = [];
try {
  for (let run = 0; run < runs; ++run) {
    const opened = await openPage(browser, pagePath);
    await opened.page.waitForSelector("#screen[data-waiting]");
    const start = process.hrtime.bigint();
    await paste(opened.page, input);
    await waitForEnd(opened.page, 600000);
    pageTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
    if ((await programOutput(opened.page)) !== nativeOutput) {
      throw new Error("the page did not write what the native program writes");
    }
    await opened.close();
  }
} finally {
  await browser.close();
}

console.log(`${cycles} cycles, best of ${runs} runs:`);
console.log(`  the page, pasted as lines: ${best(pageTimes)} s`);
console.log(`  the native program, piped: ${best(nativeTimes)} s`);
