// The browser backend on its own, through the demonstration scene ("?demo"): drawing, the
// single finger, the mouse, the keyboard, sound, vibration, storage, tabs, fetch and the page
// going to the background. The game itself is tested in game.test.mjs.
import assert from "node:assert/strict";
import { test } from "node:test";

import {
  DESKTOP, PHONE, closeTo, dump, findOnPage, mouseDrag, newContext, nextFrame, openPage, pixelsAt,
  screenshot, servePageAndBrowser, touchDrag, touchTap, waitForDump, waitForFirstFrame,
} from "./harness.mjs";

// The scene's colours (apps/web/demo_scene.cpp).
const BACKGROUND = [30, 36, 52];
const MARKER = [230, 50, 60];
const BUTTON = [52, 112, 220];
// World units per CSS pixel on the phone: 984 units across 492 pixels.
const PHONE_UNITS_PER_PIXEL = 2;

let server;
let browser;
servePageAndBrowser((served, launched) => {
  server = served;
  browser = launched;
});

const demoUrl = () => `${server.url}?demo`;

async function demoPage(device) {
  const context = await newContext(browser, device);
  const page = await openPage(context, demoUrl());
  return { context, page };
}

function logLine(state, prefix) {
  return state.allLog.find((line) => line.startsWith(prefix));
}

// As a phone short of memory does: the WebGL context taken away, then given back and drawn into.
async function loseAndRestoreContext(page) {
  await page.evaluate(() => {
    window.__loseContext = document.getElementById("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
    window.__loseContext.loseContext();
  });
  await waitForDump(page, (s) => s.allLog.some((l) => l.startsWith("web: the browser took the WebGL context away")));
  await page.evaluate(() => window.__loseContext.restoreContext());
  await waitForDump(page, (s) => s.allLog.includes("web: the WebGL context is back"));
  await nextFrame(page);
  await nextFrame(page);
}

test("the page fills a phone without scroll bars and draws each quad in its colour", async () => {
  const { context, page } = await demoPage(PHONE);
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return {
      box: [box.left, box.top, box.width, box.height],
      pixels: [canvas.width, canvas.height],
      scrolls: document.documentElement.scrollWidth > innerWidth ||
               document.documentElement.scrollHeight > innerHeight,
    };
  });
  assert.deepEqual(layout, { box: [0, 0, 492, 844], pixels: [492, 844], scrolls: false });

  const marker = await findOnPage(page, "demo_marker");
  const button = await findOnPage(page, "demo_button");
  const samples = [
    { name: "marker", at: marker, colour: MARKER },
    { name: "background", at: { x: 12, y: 420 }, colour: BACKGROUND },
    // Left of the button's title, on its face.
    { name: "button", at: { x: button.x - 90, y: button.y + 25 }, colour: BUTTON },
  ];
  const colours = await pixelsAt(page, samples.map((s) => s.at));
  samples.forEach((sample, i) => {
    assert.ok(closeTo(colours[i], sample.colour), `${sample.name}: expected ${sample.colour}, got ${colours[i]}`);
  });

  // The label begins with four Chinese characters: its left part must hold both glyph pixels
  // and background, not a solid or an empty box.
  const label = await findOnPage(page, "demo_label");
  const grid = [];
  for (let dx = -150; dx <= -40; dx += 3) {
    for (let dy = -14; dy <= 14; dy += 4) {
      grid.push({ x: label.x + dx, y: label.y + dy });
    }
  }
  const glyphs = await pixelsAt(page, grid);
  const bright = glyphs.filter((c) => c.every((v) => v > 180)).length;
  const dark = glyphs.filter((c) => closeTo(c, BACKGROUND, 12)).length;
  assert.ok(bright > 10 && dark > 10, `Chinese text: ${bright} glyph and ${dark} background samples`);
  await screenshot(page, "demo-phone");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("while the content downloads the page shows how much has come, and the indicator goes with the first frame", async () => {
  const context = await newContext(browser, PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  // About a second for the program and the start package, which the indicator follows.
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 20, downloadThroughput: 256 * 1024, uploadThroughput: -1,
  });
  await page.goto(demoUrl(), { waitUntil: "commit" });
  const shares = [];
  while (!(await page.evaluate(() => window.tavolin && window.tavolin.stats().firstFrameMs !== null))) {
    shares.push(await page.evaluate(() => {
      const bar = document.getElementById("loading");
      return bar ? Number(bar.getAttribute("aria-valuenow") ?? 0) : null;
    }));
    await page.waitForTimeout(100);
  }
  assert.ok(shares.some((share) => share > 0 && share < 100), `the shares seen: ${shares}`);
  await page.waitForFunction(() => !document.getElementById("loading"), null, { timeout: 3000 });
  await context.close();
});

test("a touch drag moves the cell with the first finger only; the page neither scrolls nor zooms", async () => {
  for (const fingers of [1, 2]) {
    const { context, page } = await demoPage(PHONE);
    const before = await findOnPage(page, "demo_cell");
    const world = await page.evaluate(() => window.tavolin.find("demo_cell"));
    const delta = { x: -140, y: 260 };
    const to = { x: before.x + delta.x, y: before.y + delta.y };
    await touchDrag(page, before, to, { fingers });
    const state = await waitForDump(page, (s) => logLine(s, "demo cell dropped"));
    // The second finger lands 90 pixels to the right and moves along; were it followed, the
    // cell would jump there.
    assert.equal(logLine(state, "demo cell dropped"),
                 `demo cell dropped at ${Math.round(world.x + delta.x * PHONE_UNITS_PER_PIXEL)} ` +
                 `${Math.round(world.y - delta.y * PHONE_UNITS_PER_PIXEL)}`, `${fingers} finger(s)`);
    await nextFrame(page);
    const [atNewPlace, atOldPlace] = await pixelsAt(page, [to, before]);
    assert.ok(!closeTo(atNewPlace, BACKGROUND, 20), `the cell is drawn where it was dropped: ${atNewPlace}`);
    assert.ok(closeTo(atOldPlace, BACKGROUND), `nothing is left where it was: ${atOldPlace}`);
    const view = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
    assert.deepEqual(view, [0, 0, 1]);
    if (fingers === 2) {
      await screenshot(page, "demo-phone-dragged");
    }
    await context.close();
  }
});

test("on a desktop the canvas is letterboxed, and the mouse drags even when released over a bar", async () => {
  const { context, page } = await demoPage(DESKTOP);
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  const width = 800 * 984 / 1688;
  assert.ok(closeTo(box, [(1280 - width) / 2, 0, width, 800], 1), `canvas at ${box}`);

  const cell = await findOnPage(page, "demo_cell");
  const bar = { x: 1200, y: cell.y };
  await mouseDrag(page, cell, bar);
  let state = await waitForDump(page, (s) => logLine(s, "demo cell dropped"));
  const droppedX = Number(logLine(state, "demo cell dropped").split(" ")[4]);
  assert.ok(droppedX > 984, `dropped beyond the canvas's right edge, at x ${droppedX}`);

  // The press ended over the bar, so a new one on the canvas starts a new drag.
  const button = await findOnPage(page, "demo_button");
  await mouseDrag(page, button, button, 1);
  state = await waitForDump(page, (s) => s.store.demoPresses === 1);
  await screenshot(page, "demo-desktop");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a resized page scales the canvas in its first shape, and touches still land where they look", async () => {
  const { context, page } = await demoPage(PHONE);
  // The phone turned on its side.
  await page.setViewportSize({ width: 844, height: 492 });
  await page.waitForFunction(() => document.getElementById("canvas").getBoundingClientRect().height === 492);
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  const width = 492 * 492 / 844;
  assert.ok(closeTo(box, [(844 - width) / 2, 0, width, 492], 1), `canvas at ${box}`);
  await touchTap(page, await findOnPage(page, "demo_button"));
  await waitForDump(page, (s) => s.store.demoPresses === 1);
  const [marker] = await pixelsAt(page, [await findOnPage(page, "demo_marker")]);
  assert.ok(closeTo(marker, MARKER), `marker ${marker}`);
  await screenshot(page, "demo-turned");
  await context.close();
});

test("typing goes through the hidden field into the focused text input, Chinese included", async () => {
  const { context, page } = await demoPage(PHONE);
  const input = await findOnPage(page, "demo_input");
  await touchTap(page, input);
  const field = await page.evaluate(() => {
    const element = document.activeElement;
    const box = element.getBoundingClientRect();
    return { id: element.id, centre: [box.left + box.width / 2, box.top + box.height / 2] };
  });
  assert.equal(field.id, "tavolin-text");
  assert.ok(closeTo(field.centre, [input.x, input.y], 2), `the field lies over the input: ${field.centre}`);

  await page.keyboard.type("Ann");
  await page.keyboard.insertText("安娜");
  await page.keyboard.press("Backspace");
  let state = await waitForDump(page, (s) => s.allLog.includes('demo input now reads "Ann安"'));
  const readings = state.allLog.filter((line) => line.startsWith("demo input now reads"));
  assert.deepEqual(readings, ["A", "An", "Ann", "Ann安娜", "Ann安"].map((t) => `demo input now reads "${t}"`));

  await page.keyboard.press("Enter");
  await nextFrame(page);
  const focused = await page.evaluate(() => document.activeElement.id);
  assert.notEqual(focused, "tavolin-text", "Enter gives the keyboard up");
  await screenshot(page, "demo-typed");
  await context.close();
});

// The browser's canvas text keeps any text within its texture limits: a hundred thousand
// characters typed into the field, which the demo echoes in a label, are not drawn, with a log
// line, and the page carries on without taking more memory than the text itself.
test("a hundred thousand characters in a text input are refused by the canvas text, not drawn huge", async () => {
  const { context, page } = await demoPage(PHONE);
  const memory = () => page.evaluate(() => wasmMemory.buffer.byteLength);
  await touchTap(page, await findOnPage(page, "demo_input"));
  const before = await memory();
  await page.keyboard.insertText("名a".repeat(50000));
  const state = await waitForDump(page, (s) => s.allLog.some((l) => l.startsWith("text: ")));
  const refused = state.allLog.find((l) => l.startsWith("text: "));
  assert.match(refused, /^text: "名a名a.*\.\.\." \(200000 bytes\) is not drawn/);
  assert.ok(refused.length < 300, `the log line names the text by its start: ${refused.length} characters`);
  await nextFrame(page);
  const grown = (await memory()) - before;
  assert.ok(grown < 16 * 1024 * 1024, `the wasm heap grew by ${grown} bytes`);
  const [marker] = await pixelsAt(page, [await findOnPage(page, "demo_marker")]);
  assert.ok(closeTo(marker, MARKER), `the rest of the page is still drawn: ${marker}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a tap unlocks the sound, plays the effect through Web Audio and vibrates", async () => {
  const { context, page } = await demoPage(PHONE);
  const audioState = () => page.evaluate(() => window.__audioContexts.map((c) => c.state));
  // Headless chromium lets a page's audio run at once; a phone keeps it suspended until the
  // first gesture, as here.
  await page.evaluate(() => Promise.all(window.__audioContexts.map((c) => c.suspend())));
  assert.deepEqual(await audioState(), ["suspended"], "one audio context, waiting for a gesture");
  await touchTap(page, await findOnPage(page, "demo_button"));
  const state = await waitForDump(page, (s) => s.store.demoPresses === 1);
  assert.deepEqual(state.sounds, ["res/sound/btn_pause.mp3"]);
  await page.waitForFunction(() => window.__calls.soundsStarted === 1, null, { timeout: 5000 });
  assert.deepEqual(await audioState(), ["running"]);
  assert.deepEqual(await page.evaluate(() => window.__calls.vibrate), [50]);
  await context.close();
});

test("the store outlives a reload and a closed tab; another profile starts empty", async () => {
  const { context, page } = await demoPage(PHONE);
  const button = await findOnPage(page, "demo_button");
  await touchTap(page, button);
  await touchTap(page, button);
  await waitForDump(page, (s) => s.store.demoPresses === 2);
  await page.evaluate(() => window.tavolin.flushed());

  await page.reload();
  await waitForFirstFrame(page);
  assert.equal((await dump(page)).store.demoPresses, 2, "after a reload");
  await page.close();

  const again = await openPage(context, demoUrl());
  assert.equal((await dump(again)).store.demoPresses, 2, "in a new tab after the old one closed");

  const { context: other, page: stranger } = await demoPage(PHONE);
  assert.deepEqual((await dump(stranger)).store, {}, "a new profile");
  await other.close();
  await context.close();
});

test("the open button opens a new tab, and the fetch button reads a page back", async () => {
  const { context, page } = await demoPage(PHONE);
  const [tab] = await Promise.all([
    context.waitForEvent("page"),
    touchTap(page, await findOnPage(page, "demo_open")),
  ]);
  await tab.waitForLoadState();
  assert.ok(tab.url().endsWith("/agreement/user_agreement.html"), tab.url());
  assert.equal(await tab.evaluate(() => window.opener), null, "the new tab cannot reach the game");

  await touchTap(page, await findOnPage(page, "demo_fetch"));
  const state = await waitForDump(page, (s) => logLine(s, "demo fetch answered"));
  assert.match(logLine(state, "demo fetch answered"), /^demo fetch answered 200 with [1-9]\d* bytes$/);
  assert.ok(logLine(state, "demo open: opened"));
  await context.close();
});

test("a WebGL context the browser takes away is drawn into again once it comes back", async () => {
  const { context, page } = await demoPage(PHONE);
  const marker = await findOnPage(page, "demo_marker");
  await loseAndRestoreContext(page);
  const [colour] = await pixelsAt(page, [marker]);
  assert.ok(closeTo(colour, MARKER), `marker after the context came back: ${colour}`);
  // Textures are made anew in the new context: the cell from the sheet shows again.
  const [cell] = await pixelsAt(page, [await findOnPage(page, "demo_cell")]);
  assert.ok(!closeTo(cell, BACKGROUND, 20), `cell after the context came back: ${cell}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The canvas keeps its picture between frames, and a frame paints again only where it changed:
// a patch painted into the canvas from outside, away from the dragged cell, outlives the drag,
// and everything else is what a whole repaint (after the context comes back) paints. No texture
// is uploaded and no text measured or drawn on the way.
test("a frame repaints only where the picture changed, uploading and measuring nothing, and leaves what a whole repaint would", async () => {
  const { context, page } = await demoPage(PHONE);
  const PATCH = { x: 8, y: 8, side: 6 };
  const canvasPixels = () => page.evaluate(() => {
    const gl = document.getElementById("canvas").getContext("webgl");
    const pixels = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4);
    gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    window.__pixels = window.__pixels ?? [];
    window.__pixels.push(pixels);
    return { width: gl.drawingBufferWidth, height: gl.drawingBufferHeight };
  });
  await page.evaluate((patch) => {
    const gl = document.getElementById("canvas").getContext("webgl");
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(patch.x, patch.y, patch.side, patch.side);
    gl.clearColor(1, 0, 1, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.disable(gl.SCISSOR_TEST);
  }, PATCH);
  // Nothing the drag leaves alone is sent to the GPU or measured again.
  await page.evaluate(() => {
    window.__calls.work = { texImage2D: 0, measureText: 0, fillText: 0 };
    const count = (prototype, name) => {
      const original = prototype[name];
      prototype[name] = function (...args) {
        window.__calls.work[name] += 1;
        return original.apply(this, args);
      };
    };
    count(WebGLRenderingContext.prototype, "texImage2D");
    count(CanvasRenderingContext2D.prototype, "measureText");
    count(CanvasRenderingContext2D.prototype, "fillText");
  });
  const cell = await findOnPage(page, "demo_cell");
  await touchDrag(page, cell, { x: cell.x - 120, y: cell.y + 200 }, { steps: 20 });
  await waitForDump(page, (s) => logLine(s, "demo cell dropped"));
  await nextFrame(page);
  const size = await canvasPixels();
  assert.deepEqual(await page.evaluate(() => window.__calls.work),
                   { texImage2D: 0, measureText: 0, fillText: 0 });

  await loseAndRestoreContext(page);
  await canvasPixels();

  // Rows count from the bottom in readPixels, as in the patch's scissor.
  const differences = await page.evaluate(([width, patch]) => {
    const [partly, whole] = window.__pixels;
    const inPatch = (x, y) => x >= patch.x && x < patch.x + patch.side && y >= patch.y && y < patch.y + patch.side;
    const found = { patchKept: 0, elsewhere: 0, first: null };
    for (let i = 0; i < partly.length; i += 4) {
      const x = (i / 4) % width;
      const y = Math.floor(i / 4 / width);
      const same = partly[i] === whole[i] && partly[i + 1] === whole[i + 1] && partly[i + 2] === whole[i + 2];
      if (inPatch(x, y)) {
        found.patchKept += partly[i] === 255 && partly[i + 1] === 0 && partly[i + 2] === 255 ? 1 : 0;
      } else if (!same) {
        found.elsewhere += 1;
        found.first = found.first ?? { x, y, partly: Array.from(partly.slice(i, i + 3)), whole: Array.from(whole.slice(i, i + 3)) };
      }
    }
    return found;
  }, [size.width, PATCH]);
  assert.equal(differences.patchKept, PATCH.side * PATCH.side, "the drag did not repaint the far corner");
  assert.equal(differences.elsewhere, 0, `pixels the drag left unlike a whole repaint: ${JSON.stringify(differences)}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("hiding the page stops the game clock and pauses the sound; showing it resumes both", async () => {
  const { context, page } = await demoPage(PHONE);
  await touchTap(page, await findOnPage(page, "demo_button"));
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

  await setHidden(true);
  const hiddenAt = (await dump(page)).time;
  await page.waitForTimeout(400);
  assert.equal((await dump(page)).time, hiddenAt, "no game time passes while hidden");
  const whileHidden = await page.evaluate(() => ({ ...window.__calls }));
  assert.equal(whileHidden.audioSuspended, 1);

  await setHidden(false);
  await page.waitForTimeout(400);
  const shownTime = (await dump(page)).time;
  assert.ok(shownTime > hiddenAt + 0.2, `the clock runs again: ${hiddenAt} -> ${shownTime}`);
  assert.ok(shownTime < hiddenAt + 0.4 + 0.25, "without catching up the hidden time");
  const afterShown = await page.evaluate(() => window.__calls.audioResumed);
  assert.equal(afterShown, whileHidden.audioResumed + 1, "the audio resumed");
  await context.close();
});
