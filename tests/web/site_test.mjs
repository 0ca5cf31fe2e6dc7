// The project's site, served from 127.0.0.1 to Chromium, is an app that can
// be installed; once opened, it answers the cycle with its server gone; and
// a second version of the site replaces the first, whose cache is deleted.
//
// Usage: node site_test.mjs SITE NATIVE_PROGRAM CHROMIUM
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import { after, before, test } from "node:test";
import {
  launchBrowser, nativeOutput, openUrl, programOutput, typeAsAsked, waitForEnd,
} from "./browser.mjs";

const [site, native, chromium] = process.argv.slice(2);
if (!chromium) {
  console.error("usage: node site_test.mjs SITE NATIVE_PROGRAM CHROMIUM");
  process.exit(2);
}

const cycle = ["100", "100", "15", "100", "100", "100", "35", "50", "7", "30", "no"];
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".svg": "image/svg+xml",
  ".png": "image/png", ".webmanifest": "application/manifest+json",
};

// Serves `folder` as a static host does, on `port` (0 for any): each file
// kept by the browser's HTTP cache for ten minutes, as GitHub Pages says.
async function serve(folder, port = 0) {
  const server = createServer((request, response) => {
    const path = new URL(request.url, "http://127.0.0.1").pathname;
    const file = path.endsWith("/") ? `${path}index.html` : path;
    try {
      const body = readFileSync(join(folder, file));
      response.writeHead(200, { "Content-Type": types[extname(file)] ?? "text/plain",
                                "Cache-Control": "max-age=600" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return {
    port: server.address().port,
    stop: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

// The service worker in control of the page, and the caches it made.
async function controlled(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => {
        navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true });
      });
    }
    return caches.keys();
  });
}

async function answersTheCycle(page) {
  await typeAsAsked(page, cycle);
  await waitForEnd(page);
  assert.equal(await programOutput(page), nativeOutput(native, cycle).output);
}

let browser;
let folder;
let opened;
let server;
before(async () => {
  browser = await launchBrowser(chromium);
  folder = mkdtempSync(join(tmpdir(), "damagecalc-site-"));
  cpSync(site, folder, { recursive: true });
  server = await serve(folder);
  opened = await openUrl(browser, `http://127.0.0.1:${server.port}/`);
});
after(async () => {
  await server?.stop();
  await browser?.close();
  rmSync(folder, { recursive: true, force: true });
});

// The rows build on each other: installed, then offline, then replaced.
test("the site can be installed, and logs no error", { timeout: 30000 }, async () => {
  const caches = await controlled(opened.page);
  assert.equal(caches.length, 1);
  assert.match(caches[0], /^damagecalc-\d+\.\d+\.\d+$/);
  const client = await opened.page.createCDPSession();
  const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  await answersTheCycle(opened.page);
  assert.deepEqual(opened.errors, []);
});

test("with its server gone, the site opens again and answers", { timeout: 30000 }, async () => {
  await server.stop();
  await opened.page.reload();
  await answersTheCycle(opened.page);
  assert.deepEqual(opened.errors, []);
});

test("a second version replaces the first, and deletes its cache", { timeout: 30000 },
     async () => {
       const [first] = await controlled(opened.page);
       const worker = join(folder, "service-worker.js");
       writeFileSync(worker, readFileSync(worker, "utf8")
         .replace("const cacheName = `${prefix}", "const cacheName = `${prefix}second-"));
       const index = join(folder, "index.html");
       writeFileSync(index, readFileSync(index, "utf8")
         .replace("<title>damagecalc</title>", "<title>damagecalc, second</title>"));
       server = await serve(folder, server.port);
       const caches = await opened.page.evaluate(async () => {
         const changed = new Promise((resolve) => {
           navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true });
         });
         await (await navigator.serviceWorker.getRegistration()).update();
         await changed;
         // In control from its activation on; done once it is activated.
         const worker = navigator.serviceWorker.controller;
         while (worker.state !== "activated") {
           await new Promise((resolve) => {
             worker.addEventListener("statechange", resolve, { once: true });
           });
         }
         return caches.keys();
       });
       assert.deepEqual(caches, [first.replace("damagecalc-", "damagecalc-second-")]);
       await opened.page.reload();
       assert.equal(await opened.page.title(), "damagecalc, second");
       await answersTheCycle(opened.page);
       assert.deepEqual(opened.errors, []);
     });
