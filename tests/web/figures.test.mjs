// The figures of the browser build: the download (each file as served and gzip-compressed),
// the time from navigation to the first painted frame in headless chromium, and the frames per
// second while a piece is dragged. They are written to test-artifacts/web/figures.json; only
// the download has a limit here, the timings depend on the machine.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { gzipSync } from "node:zlib";

import {
  ARTIFACTS, PAGE_DIR, PHONE, dump, launchBrowser, newContext, nextFrame, openPage, servePage,
  toPage, touchTap,
} from "./harness.mjs";
import { TUTORIAL_SLOT, acceptConsent, passNameCheck } from "./player.mjs";

const DOWNLOAD_LIMIT = 8 * 1024 * 1024;
const FILES = ["index.html", "tavolin.js", "tavolin.wasm", "tavolin-content.json", "tavolin-start.data",
               "tavolin-game.data"];
const DRAG_FRAMES = 90;

const figures = {};
let server;
let browser;
before(async () => {
  server = await servePage();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.stop();
  mkdirSync(ARTIFACTS, { recursive: true });
  writeFileSync(join(ARTIFACTS, "figures.json"), `${JSON.stringify(figures, null, 2)}\n`);
});

test("the download stays under 8 MB compressed", (t) => {
  const sizes = {};
  for (const file of FILES) {
    const bytes = readFileSync(join(PAGE_DIR, file));
    sizes[file] = { bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  }
  const total = Object.values(sizes).reduce((sum, s) => ({ bytes: sum.bytes + s.bytes, gzip: sum.gzip + s.gzip }),
                                             { bytes: 0, gzip: 0 });
  figures.download = { ...sizes, total };
  t.diagnostic(`download: ${JSON.stringify(figures.download)}`);
  assert.ok(total.gzip < DOWNLOAD_LIMIT, `${total.gzip} bytes compressed`);
});

test("first frame and frames per second while dragging a piece", async (t) => {
  const context = await newContext(browser, PHONE);
  const page = await openPage(context, server.url);
  figures.firstFrameMs = (await page.evaluate(() => window.tavolin.stats())).firstFrameMs;

  await acceptConsent(page, touchTap);
  const state = await passNameCheck(page, touchTap);
  const resting = state.tray[TUTORIAL_SLOT];
  const piece = await toPage(page, { x: resting.x, y: resting.y });
  const cdp = await context.newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...piece, id: 0 }] });
  await nextFrame(page);
  const started = await page.evaluate(() => ({ at: performance.now(), ...window.tavolin.stats() }));
  // Circles over the board, one move a frame, so that every frame has a new picture to paint.
  for (let i = 0; i < DRAG_FRAMES; ++i) {
    const angle = (i / 60) * 2 * Math.PI;
    const at = { x: 246 + 150 * Math.cos(angle), y: 520 + 120 * Math.sin(angle) };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ ...at, id: 0 }] });
    await nextFrame(page);
  }
  const ended = await page.evaluate(() => ({ at: performance.now(), ...window.tavolin.stats() }));
  const held = (await dump(page)).tray[TUTORIAL_SLOT];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  assert.ok(Math.hypot(held.x - resting.x, held.y - resting.y) > 100, "the piece followed the finger");
  const seconds = (ended.at - started.at) / 1000;
  figures.dragging = {
    seconds: Number(seconds.toFixed(2)),
    framesPerSecond: Number(((ended.framesRun - started.framesRun) / seconds).toFixed(1)),
    paintedPerSecond: Number(((ended.framesPainted - started.framesPainted) / seconds).toFixed(1)),
  };
  t.diagnostic(`first frame ${figures.firstFrameMs} ms; dragging ${JSON.stringify(figures.dragging)}`);
  await context.close();
});
