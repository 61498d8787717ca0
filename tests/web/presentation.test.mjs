// The game screen on a phone page of 390 x 844 (three device pixels to each), as a new player
// first sees it: the tutorial's caption card under the board, the crown and the coin beside the
// top numbers, "Great!" in front of the cells the first step's clear sends flying, and after the
// tutorial the empty board's 64 slots on the cell centres with no card left. The canvas is
// compared with the game's own art, read from resources/.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import {
  ROOT, dump, newContext, openPage, pixelsAt, screenshot, servePageAndBrowser, touchDrag, touchTap,
  waitForDump,
} from "./harness.mjs";
import { readPng } from "./png.mjs";
import {
  CELL, STATE_PLAYING, STATE_TUTORIAL_2, TUTORIAL_SLOT, TUTORIAL_TARGETS, acceptConsent, cellCentre,
  dragPiece, passNameCheck,
} from "./player.mjs";

const PHONE_390 = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const RESOURCES = join(ROOT, "resources/res/csb");
// An RGB distance within which the canvas shows the art (WebGL filters what it scales).
const MATCH = 28;
// The praise word grows to 1.15 and settles at 1 a third of a second after the clear.
const PRAISE_SCALES = Array.from({ length: 21 }, (_, i) => 1 + i * 0.01);

let server;
let browser;
servePageAndBrowser((served, launched) => {
  server = served;
  browser = launched;
});

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// A whole image, or a frame of a sheet: the pixels and the frame's rectangle in them.
function picture(file, frame) {
  const image = readPng(join(RESOURCES, file));
  if (!frame) {
    return { image, rect: { x: 0, y: 0, w: image.width, h: image.height } };
  }
  const sheet = JSON.parse(readFileSync(join(RESOURCES, file.replace(/\.png$/, ".plist")), "utf8"));
  return { image, rect: sheet.frames[frame] };
}

// The art's colour at (x, y) of the frame, laid over `backdrop` where it is translucent.
function artAt({ image, rect }, x, y, backdrop = [0, 0, 0]) {
  const [r, g, b, a] = image.at(rect.x + Math.floor(x), rect.y + Math.floor(y));
  return [r, g, b].map((v, k) => (v * a + backdrop[k] * (255 - a)) / 255);
}

// Points of the frame (pixels from its top-left) where the art is opaque and even around, so
// that the canvas shows the art's colour there whatever its filtering does at edges.
function evenPoints(art, grid = 24, reach = 4) {
  const points = [];
  for (let i = 1; i < grid; ++i) {
    for (let j = 1; j < grid; ++j) {
      const x = Math.floor(art.rect.w * i / grid);
      const y = Math.floor(art.rect.h * j / grid);
      const around = [[0, 0], [-reach, 0], [reach, 0], [0, -reach], [0, reach]];
      const opaque = around.every(([dx, dy]) => art.image.at(art.rect.x + x + dx, art.rect.y + y + dy)[3] >= 250);
      if (opaque && around.every(([dx, dy]) => distance(artAt(art, x + dx, y + dy), artAt(art, x, y)) < 16)) {
        points.push({ x, y });
      }
    }
  }
  assert.ok(points.length >= 8, `too few even points in ${JSON.stringify(art.rect)}`);
  return points;
}

// Keeps copies of the first frames painted at least `moments` seconds after the score first grows
// (the clear's line check), to be read at leisure while the game plays on. The page watches for
// them itself, frame by frame, so that a test slowed by a loaded machine cannot arrive late.
function copyFramesAfterClear(page, moments) {
  return page.evaluate((after) => {
    const start = window.tavolin.dump().score;
    let clearedAt = null;
    window.__copies = [];
    const tick = () => {
      const now = window.tavolin.dump();
      if (clearedAt === null && now.score > start) {
        clearedAt = now.time;
      }
      while (clearedAt !== null && window.__copies.length < after.length &&
             now.time >= clearedAt + after[window.__copies.length]) {
        const canvas = document.getElementById("canvas");
        const copy = document.createElement("canvas");
        copy.width = canvas.width;
        copy.height = canvas.height;
        copy.getContext("2d").drawImage(canvas, 0, 0);
        window.__copies.push({ copy, after: now.time - clearedAt });
      }
      if (window.__copies.length < after.length) {
        requestAnimationFrame(tick);
      }
    };
    requestAnimationFrame(tick);
  }, moments);
}

// Makes copy `index` of copyFramesAfterClear the frozen frame; resolves to its seconds after
// the clear.
function useCopy(page, index) {
  return page.evaluate((i) => {
    window.__frozen = window.__copies[i].copy;
    return window.__copies[i].after;
  }, index);
}

// The colours of the frozen frame under page points, as pixelsAt reads the live canvas.
function frozenPixelsAt(page, points) {
  return page.evaluate((at) => {
    const box = document.getElementById("canvas").getBoundingClientRect();
    const copy = window.__frozen;
    const context = copy.getContext("2d");
    return at.map(({ x, y }) => {
      const px = Math.floor((x - box.left) * copy.width / box.width);
      const py = Math.floor((y - box.top) * copy.height / box.height);
      return Array.from(context.getImageData(px, py, 1, 1).data.slice(0, 3));
    });
  }, points);
}

function toPageAll(page, worlds) {
  return page.evaluate((all) => all.map((w) => window.tavolin.toPage(w.x, w.y)), worlds);
}

// The share of the frame's even points the canvas shows in the art's colour, the frame drawn
// centred on the world point `centre` at one of `scales`: the best share, from one picture (the
// live canvas, or what `read` reads).
async function shownShare(page, art, centre, scales, read = pixelsAt) {
  const points = evenPoints(art);
  const worlds = scales.flatMap((scale) => points.map((p) => ({
    x: centre.x + (p.x - art.rect.w / 2) * scale,
    y: centre.y + (art.rect.h / 2 - p.y) * scale,
  })));
  const colours = await read(page, await toPageAll(page, worlds));
  const shares = scales.map((_, k) => points.filter((p, i) =>
    distance(colours[k * points.length + i], artAt(art, p.x, p.y)) <= MATCH).length / points.length);
  return Math.max(...shares);
}

// The scale the main layout gives a node.
function layoutScale(name) {
  const find = (node) => node.name === name ? node : (node.children ?? []).map(find).find(Boolean);
  const node = find(JSON.parse(readFileSync(join(RESOURCES, "MainScene.csb"), "utf8")).root);
  return node.scale ?? 1;
}

async function worldOf(page, name) {
  const world = await page.evaluate((n) => window.tavolin.find(n), name);
  assert.ok(world, `no visible node named ${name}`);
  return world;
}

test("on a 390 x 844 phone page: the caption, the icons, the praise in front and the slots", async (t) => {
  const context = await newContext(browser, PHONE_390);
  const page = await openPage(context, server.url);
  // Three device pixels per CSS pixel get two: the pictures below must show as well.
  const pixels = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return [canvas.width, canvas.height];
  });
  assert.deepEqual(pixels, [780, 1688], "the canvas at two device pixels per CSS pixel");
  await acceptConsent(page, touchTap);
  const first = await passNameCheck(page, touchTap);
  await screenshot(page, "presentation-tutorial-1-phone-390");

  // The card comes in with the step; a loaded machine paints its entrance in fewer, later frames.
  const caption = picture("BG9/tut_1.png");
  let captionShare = 0;
  for (const deadline = Date.now() + 10000; captionShare < 0.9 && Date.now() < deadline;) {
    captionShare = await shownShare(page, caption, await worldOf(page, "tutorial_caption"), [1]);
  }
  assert.ok(captionShare >= 0.9, `the step's caption card: ${captionShare} of it shown`);
  for (const [icon, frame] of [["icon_crown", "icon_crown.png"], ["icon_coin", "icon_coin.png"]]) {
    const share = await shownShare(page, picture("main.png", frame), await worldOf(page, icon), [layoutScale(icon)]);
    assert.ok(share >= 0.8, `${icon}: ${share} of it shown`);
  }

  // The first step's piece completes three rows: "Great!" while its cells fly off the board.
  const great = picture("main.png", "pan_soc_txt_great.png");
  const [row, column] = TUTORIAL_TARGETS[0];
  const moments = [0.25, 0.55];
  await copyFramesAfterClear(page, moments);
  await dragPiece(page, first, TUTORIAL_SLOT, row, column, (p, from, to) => touchDrag(p, from, to));
  const cleared = await waitForDump(page, (s) => s.state === STATE_TUTORIAL_2, 5000);
  const centre = await worldOf(page, "pan_soc_txt");
  await page.waitForFunction((count) => window.__copies.length === count, moments.length, { timeout: 10000 });
  for (const [index, moment] of moments.entries()) {
    const after = (await useCopy(page, index)).toFixed(2);
    const best = await shownShare(page, great, centre, PRAISE_SCALES, frozenPixelsAt);
    assert.ok(best >= 0.9, `${moment} s (${after} s) after the clear: at best ${best} of "Great!" shown`);
  }
  await screenshot(page, "presentation-great-phone-390");
  assert.ok(cleared.score > first.score);

  let state = await dump(page);
  for (const [r, c] of TUTORIAL_TARGETS.slice(1)) {
    const step = state.state;
    await page.waitForTimeout(1100);
    state = await dump(page);
    await dragPiece(page, state, TUTORIAL_SLOT, r, c, (p, from, to) => touchDrag(p, from, to));
    state = await waitForDump(page, (s) => s.state !== step, 10000);
  }
  assert.equal(state.state, STATE_PLAYING, "the tutorial is over");
  // The last step's cells have flown off and the new tray has slid in.
  await page.waitForTimeout(1500);
  const playing = await dump(page);
  await screenshot(page, "presentation-empty-board-phone-390");
  assert.deepEqual(playing.board, Array(8).fill("00000000"));
  assert.equal(await page.evaluate(() => window.tavolin.find("tutorial_caption")), null, "no caption after the tutorial");

  // Each slot of the board picture on its cell centre: the slot's middle and edges, the gaps to
  // its right and below.
  const board = picture("BG9/col_0.png");
  const left = await toPageAll(page, [{ x: playing.boardCenter[0] - 480, y: playing.boardCenter[1] }]);
  const [backdrop] = await pixelsAt(page, left);
  const offsets = [[0, 0], [-42, 0], [42, 0], [0, 42], [0, -42], [54, 0], [0, -54]];
  const cells = [];
  for (let r = 0; r < 8; ++r) {
    for (let c = 0; c < 8; ++c) {
      for (const [dx, dy] of offsets) {
        const centre = cellCentre(playing, r, c);
        cells.push({ r, c, dx, dy, world: { x: centre.x + dx, y: centre.y + dy },
                     art: artAt(board, 72 + CELL * c + dx, 72 + CELL * r - dy, backdrop) });
      }
    }
  }
  const colours = await pixelsAt(page, await toPageAll(page, cells.map((s) => s.world)));
  const off = cells.filter((s, i) => distance(colours[i], s.art) > MATCH)
    .map((s) => `(${s.r}, ${s.c}) + (${s.dx}, ${s.dy})`);
  assert.deepEqual(off, [], "points where the canvas is not the board picture");
  assert.deepEqual(page.errors, []);
  await context.close();
});
