// The browser build as an installed app: the manifest and the service worker make the page
// installable; after a first visit online the game starts, restores its round and plays with
// the network gone; and a new build served later takes over once the old pages have closed.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import {
  PAGE_DIR, PHONE, dump, engineLacks, launchBrowser, newContext, openPage, servePage, touchDrag, touchTap,
  waitForDump, waitForFirstFrame,
} from "./harness.mjs";
import {
  STATE_PLAYING, acceptConsent, dragPiece, passNameCheck, playTutorial,
} from "./player.mjs";

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// Resolves once this build's worker is active and its cache is filled.
function offlineReady(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active.scriptURL;
  });
}

// The tutorial played through, then one free drop: a saved round to come back to.
async function playASavedRound(page) {
  await acceptConsent(page, touchTap);
  let state = await passNameCheck(page, touchTap);
  state = await playTutorial(page, state, touchDrag);
  assert.equal(state.state, STATE_PLAYING, "the tutorial is over");
  await page.waitForTimeout(800);
  await dropAnywhere(page, await dump(page));
  await page.waitForTimeout(600);
  await page.evaluate(() => window.tavolin.flushed());
  return dump(page);
}

// Drops the first tray piece on the first of a few anchor cells where it fits; returns the
// state after the drop.
async function dropAnywhere(page, state) {
  const slot = state.tray.findIndex((p) => p);
  for (const [row, column] of [[7, 3], [3, 3], [7, 6], [3, 6], [5, 1]]) {
    await dragPiece(page, state, slot, row, column, touchDrag);
    await page.waitForTimeout(700);
    const after = await dump(page);
    if (!after.tray[slot]) {
      return after;
    }
    state = after;
  }
  throw new Error(`the piece in slot ${slot} fitted nowhere tried: ${JSON.stringify(state.board)}`);
}

test("the page is installable: a manifest in portrait and standalone, icons, a service worker",
     { skip: engineLacks("installability") ?? false }, async () => {
  const server = await servePage();
  const context = await newContext(browser, PHONE);
  try {
    const page = await openPage(context, server.url);
    await offlineReady(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    // A test browser's context is a private one, which never installs anything.
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), []);
    const manifest = JSON.parse(readFileSync(join(PAGE_DIR, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "portrait");
    for (const icon of manifest.icons) {
      const response = await page.request.get(new URL(icon.src, server.url).href);
      assert.equal(response.headers()["content-type"], "image/png", icon.src);
      const [width] = icon.sizes.split("x").map(Number);
      const bytes = await response.body();
      // The PNG header's width.
      assert.equal(bytes.readUInt32BE(16), width, `${icon.src} is ${icon.sizes}`);
    }
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await server.stop();
  }
});

test("after one visit online, the game starts offline, restores its round and plays a drop; its reports fail quietly", async () => {
  const server = await servePage();
  const context = await newContext(browser, PHONE);
  try {
    // The usage reports go to the page's own server, which answers them with 404 online.
    const stats = new URL(server.url).origin;
    const page = await openPage(context, `${server.url}?stats=${encodeURIComponent(stats)}`);
    const saved = await playASavedRound(page);
    await offlineReady(page);

    await context.setOffline(true);
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(await page.evaluate(() => navigator.onLine), false, "the browser is offline");
    const restored = await waitForDump(page, (s) => s.scene === "game" && s.tray && s.tray.some((p) => p), 20000);
    await page.waitForTimeout(800);
    const back = await dump(page);
    assert.deepEqual(back.board, saved.board, "the board");
    assert.deepEqual(back.tray.map((p) => p && p.shape), saved.tray.map((p) => p && p.shape), "the tray");
    assert.equal(back.score, saved.score, "the score");
    assert.ok(!back.popups.consent && !back.popups.name, "no consent and no name check again");
    assert.ok(restored.allRequests.some((url) => url.startsWith(`${stats}/Device.php?`)), `sent: ${restored.allRequests}`);

    const dropped = await dropAnywhere(page, back);
    assert.notDeepEqual(dropped.board, back.board, "the drop landed offline");
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await server.stop();
  }
});

test("a new build served later takes over once the pages of the old one have closed", async () => {
  const dir = mkdtempSync(join(tmpdir(), "tavolin-page-"));
  cpSync(PAGE_DIR, dir, { recursive: true });
  const server = await servePage(dir);
  const context = await newContext(browser, PHONE);
  const title = (page) => page.evaluate(() => document.title);
  try {
    const first = await openPage(context, server.url);
    const oldWorker = await offlineReady(first);
    await first.close();

    // The next build: another page title and so another version of the worker.
    const index = join(dir, "index.html");
    writeFileSync(index, readFileSync(index, "utf8").replace("<title>Tavolin</title>", "<title>Tavolin 2</title>"));
    const worker = join(dir, "sw.js");
    writeFileSync(worker, readFileSync(worker, "utf8").replace(/const VERSION = "[^"]*"/, 'const VERSION = "next"'));

    // Still the old build from the cache, while the new one installs beside it.
    const second = await openPage(context, server.url);
    assert.equal(await title(second), "Tavolin");
    await second.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const installing = registration.installing || registration.waiting;
      if (installing && installing.state !== "installed") {
        await new Promise((done) => installing.addEventListener("statechange", () => installing.state === "installed" && done()));
      }
    });
    await second.close();
    // The waiting worker takes over once no page of the old build is open.
    const probe = await context.newPage();
    await probe.goto(new URL("icons/icon-192.png", server.url).href);
    await probe.waitForFunction(async () => (await caches.keys()).join() === "tavolin-next", null, { timeout: 10000 });
    await probe.close();

    const third = await openPage(context, server.url);
    assert.equal(await title(third), "Tavolin 2");
    assert.ok(oldWorker.endsWith("/sw.js"));
  } finally {
    await context.close();
    await server.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});
