// The game on pages wider or shorter than its portrait picture: a phone held sideways
// (844 x 390, touch) and a short desktop window (1280 x 600, mouse). The picture stays whole and
// centred at the largest scale that fits, the margins take the background's colours, and a
// drag of the tutorial's piece lands on its cell. A phone held sideways is asked, over the whole
// page, to be turned upright, while the game runs on and takes its touches underneath; a desktop
// window is never asked. A phone turned after the start keeps the same.
import assert from "node:assert/strict";
import { test } from "node:test";

import {
  closeTo, dump, mouseDrag, newContext, openPage, pixelsAt, screenshot, servePageAndBrowser,
  touchDrag, touchTap, waitForDump,
} from "./harness.mjs";
import { STATE_TUTORIAL_2, TUTORIAL_SLOT, TUTORIAL_TARGETS, acceptConsent, dragPiece, passNameCheck } from "./player.mjs";

const DESIGN_ASPECT = 1688 / 984;

let server;
let browser;
servePageAndBrowser((served, launched) => {
  server = served;
  browser = launched;
});

const canvasBox = (page) => page.evaluate(() => {
  const r = document.getElementById("canvas").getBoundingClientRect();
  return [r.left, r.top, r.width, r.height];
});

// Whole, centred and as large as the page allows.
function assertFitted(box, width, height) {
  const scale = Math.min(width, height / DESIGN_ASPECT);
  const expected = [(width - scale) / 2, (height - scale * DESIGN_ASPECT) / 2, scale, scale * DESIGN_ASPECT];
  assert.ok(closeTo(box, expected, 1), `canvas at ${box}, expected ${expected}`);
}

// The margins show what the picture's left edge shows: the page's background is a gradient of
// the edge's top, middle and bottom colours.
async function assertMarginsMatch(page, box) {
  // The page samples the picture about once a second.
  await page.waitForTimeout(1200);
  const edge = await pixelsAt(page, [box[1] + 1, box[1] + box[3] / 2, box[1] + box[3] - 1].map((y) => ({ x: box[0] + 1, y })));
  const background = await page.evaluate(() => getComputedStyle(document.body).backgroundImage);
  const stops = [...background.matchAll(/rgb\((\d+), (\d+), (\d+)\)/g)].map((m) => m.slice(1).map(Number));
  assert.equal(stops.length, 3, `the page's background: ${background}`);
  stops.forEach((stop, i) => {
    assert.ok(closeTo(stop, edge[i], 8), `margin stop ${i} is ${stop}, the picture's edge ${edge[i]}`);
  });
  const behind = await page.evaluate(([x, y]) => document.elementFromPoint(x, y) === document.body, [box[0] / 2, box[1] + box[3] / 2]);
  assert.ok(behind, "the margin is the page itself");
}

const TURN_UPRIGHT = "请将手机竖过来";

// The request to turn the phone upright as shown: its text and box, or null while hidden.
const uprightRequest = (page) => page.evaluate(() => {
  const request = document.getElementById("sideways");
  if (getComputedStyle(request).display === "none") {
    return null;
  }
  const r = request.getBoundingClientRect();
  return { text: request.textContent.trim(), box: [r.left, r.top, r.width, r.height] };
});

async function assertAskedUpright(page, width, height) {
  const request = await uprightRequest(page);
  assert.ok(request, "the request to turn the phone shows");
  assert.equal(request.text, TURN_UPRIGHT);
  assert.ok(closeTo(request.box, [0, 0, width, height], 1), `over the whole page: ${request.box}`);
}

const cases = [
  { name: "a phone held sideways, by touch", device: { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true },
    tap: touchTap, drag: touchDrag, askedUpright: true },
  { name: "a short desktop window, by mouse", device: { viewport: { width: 1280, height: 600 }, hasTouch: false },
    tap: (page, at) => mouseDrag(page, at, at, 1), drag: (page, from, to) => mouseDrag(page, from, to), askedUpright: false },
];

for (const c of cases) {
  test(`${c.name}: the picture fits whole, a drag lands on its cell${c.askedUpright ? " under the request to turn it" : ""}`, async () => {
    const context = await newContext(browser, c.device);
    const page = await openPage(context, server.url);
    const { width, height } = c.device.viewport;
    assertFitted(await canvasBox(page), width, height);
    if (c.askedUpright) {
      await assertAskedUpright(page, width, height);
    } else {
      assert.equal(await uprightRequest(page), null, "a desktop window is never asked to turn");
    }

    await acceptConsent(page, c.tap);
    const first = await passNameCheck(page, c.tap);
    const box = await canvasBox(page);
    await assertMarginsMatch(page, box);
    const [row, column] = TUTORIAL_TARGETS[0];
    await dragPiece(page, first, TUTORIAL_SLOT, row, column, c.drag);
    const second = await waitForDump(page, (s) => s.state === STATE_TUTORIAL_2, 10000);
    assert.ok(second.score > first.score, "the piece landed on the target and cleared");
    if (c.askedUpright) {
      await assertAskedUpright(page, width, height);
    }
    await screenshot(page, `sideways-${width}x${height}`);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

test("a phone turned on its side and back after the start keeps the picture whole and sharp, and the drags on their cells", async () => {
  const context = await newContext(browser, { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  const page = await openPage(context, server.url);
  await acceptConsent(page, touchTap);
  const first = await passNameCheck(page, touchTap);
  assert.equal(await uprightRequest(page), null, "an upright phone is not asked to turn");
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => document.getElementById("canvas").getBoundingClientRect().height === 390);
  await assertAskedUpright(page, 844, 390);
  // The game runs on underneath: its frames go on being drawn.
  const framesBefore = (await page.evaluate(() => window.tavolin.stats())).framesRun;
  await page.waitForFunction((n) => window.tavolin.stats().framesRun >= n + 30, framesBefore, { timeout: 5000 });
  const box = await canvasBox(page);
  // The shape chosen at the start (the phone's, taller than the design) is kept, scaled down,
  // with as many pixels as it now covers.
  assert.ok(closeTo(box, [(844 - 390 * 390 / 844) / 2, 0, 390 * 390 / 844, 390], 1), `canvas at ${box}`);
  const pixels = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  assert.ok(closeTo(pixels, [box[2], box[3]], 1), `canvas pixels ${pixels} for a box of ${box[2]} x ${box[3]}`);
  const [row, column] = TUTORIAL_TARGETS[0];
  await dragPiece(page, first, TUTORIAL_SLOT, row, column, touchDrag);
  await waitForDump(page, (s) => s.state === STATE_TUTORIAL_2, 10000);
  await screenshot(page, "sideways-turned");

  // Upright again: the full picture at full size, and a drag still lands.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => document.getElementById("canvas").width === 390);
  assert.equal(await uprightRequest(page), null, "upright again, the request has gone");
  await page.waitForTimeout(1200);
  const upright = await dump(page);
  const [nextRow, nextColumn] = TUTORIAL_TARGETS[1];
  await dragPiece(page, upright, TUTORIAL_SLOT, nextRow, nextColumn, touchDrag);
  await waitForDump(page, (s) => s.state !== upright.state, 10000);
  // New pixels start blank: the picture must have been painted into them.
  const [corner, middle] = await pixelsAt(page, [{ x: 2, y: 2 }, { x: 195, y: 422 }]);
  assert.ok(!closeTo(corner, [0, 0, 0], 2) && !closeTo(middle, [0, 0, 0], 2), `painted: ${corner} / ${middle}`);
  await context.close();
});
