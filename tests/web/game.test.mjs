// The game in the browser, as a player meets it: the consent tap and the name check typed in on
// a phone, the tutorial's first step played by a touch drag, the same with the mouse and the
// keyboard on a desktop, the whole opening by the keyboard alone, the consent refused, and a
// reload that brings the saved round back. The state is read through window.tavolin.dump() and
// the board's cells are sampled on the canvas.
import assert from "node:assert/strict";
import { test } from "node:test";

import {
  DESKTOP, PHONE, closeTo, dump, engineLacks, findOnPage, mouseDrag, newContext, nextFrame, openPage, pixelsAt,
  screenshot, servePageAndBrowser, toPage, touchDrag, touchTap, waitForDump, waitForFirstFrame,
} from "./harness.mjs";
import {
  BOARD_APPEARS_MS, STATE_PLAYING, STATE_TUTORIAL_1, STATE_TUTORIAL_2, TUTORIAL_SLOT,
  TUTORIAL_TARGETS, acceptConsent, cellCentre, dragPiece, passNameCheck, playTutorial,
} from "./player.mjs";

let server;
let browser;
servePageAndBrowser((served, launched) => {
  server = served;
  browser = launched;
});

// Every board cell's pixel agrees with the dump: empty cells look like the board, filled ones
// do not. The tutorial's hand, its target frames and the praise words pass over cells for a
// moment, so each cell is judged on several pictures taken a quarter second apart and must
// agree with the dump on at least one; a board drawn wrongly disagrees on all of them.
const SNAPSHOTS = 5;

async function checkBoardPixels(page, state) {
  const cells = [];
  for (let row = 0; row < 8; ++row) {
    for (let column = 0; column < 8; ++column) {
      cells.push({ row, column, filled: state.board[row][column] !== "0" });
    }
  }
  assert.ok(cells.some((c) => !c.filled) && cells.some((c) => c.filled), "the check needs both kinds");
  const points = await Promise.all(cells.map((c) => toPage(page, cellCentre(state, c.row, c.column))));
  const agrees = cells.map(() => false);
  const seen = cells.map(() => []);
  for (let shot = 0; shot < SNAPSHOTS; ++shot) {
    const colours = await pixelsAt(page, points);
    // The board's own colour: the middle value of each channel over the empty cells.
    const empty = colours.filter((_, i) => !cells[i].filled);
    const board = [0, 1, 2].map((k) => empty.map((c) => c[k]).sort((a, b) => a - b)[empty.length >> 1]);
    cells.forEach((cell, i) => {
      seen[i].push(colours[i]);
      if (closeTo(colours[i], board, 24) !== cell.filled) {
        agrees[i] = true;
      }
    });
    await page.waitForTimeout(250);
  }
  cells.forEach((cell, i) => {
    assert.ok(agrees[i], `cell (${cell.row}, ${cell.column}) is ${cell.filled ? "filled" : "empty"} ` +
                         `in the dump, but its pixels were ${seen[i].join(" / ")}`);
  });
}

const touchOnPhone = { device: PHONE, tap: touchTap, drag: (page, from, to) => touchDrag(page, from, to) };
const mouseOnDesktop = {
  device: DESKTOP,
  tap: (page, at) => mouseDrag(page, at, at, 1),
  drag: (page, from, to) => mouseDrag(page, from, to),
};

for (const [name, input] of [["touch on a phone", touchOnPhone], ["the mouse on a desktop", mouseOnDesktop]]) {
  test(`with ${name}: the consent, then the tutorial's first step`, async (t) => {
    const context = await newContext(browser, input.device);
    const page = await openPage(context, server.url);
    const loading = await dump(page);
    assert.equal(loading.scene, "loading");
    // The first frame already shows the consent: from then on the download indicator is gone,
    // or its text would lie over the popup's while it faded.
    assert.equal(await page.evaluate(() => document.getElementById("loading")), null,
                 "the download indicator is still on the page after the first frame");
    await screenshot(page, `game-consent-${input.device.hasTouch ? "phone" : "desktop"}`);

    const device = input.device.hasTouch ? "phone" : "desktop";
    await acceptConsent(page, input.tap);
    await screenshot(page, `game-name-check-${device}`);
    const first = await passNameCheck(page, input.tap);
    await screenshot(page, `game-tutorial-1-${device}`);
    assert.equal(first.store.isAgree, true, "the consent is stored");
    assert.equal(first.state, STATE_TUTORIAL_1);
    await checkBoardPixels(page, first);

    const [row, column] = TUTORIAL_TARGETS[0];
    await dragPiece(page, first, TUTORIAL_SLOT, row, column, input.drag);
    const second = await waitForDump(page, (s) => s.state === STATE_TUTORIAL_2 && s.tray[TUTORIAL_SLOT], 10000);
    assert.ok(second.score > first.score, `the clear scored: ${first.score} -> ${second.score}`);
    // Picked up, put down and cleared, each heard through Web Audio; the clear also buzzes.
    assert.ok(second.allSounds.includes("res/sound/block_pickup.mp3"), `sounds: ${second.allSounds}`);
    assert.ok(second.allSounds.some((path) => /^res\/sound\/sfx_combo_\d\.mp3$/.test(path)),
              `sounds: ${second.allSounds}`);
    await page.waitForFunction((n) => window.__calls.soundsStarted >= n, second.allSounds.length,
                               { timeout: 5000 });
    // Started, not only asked for: the audio runs (Firefox needs a sound server for that).
    assert.deepEqual(await page.evaluate(() => window.__audioContexts.map((c) => c.state)), ["running"]);
    if (engineLacks("vibrate")) {
      t.diagnostic(`the buzz is not checked: ${engineLacks("vibrate")}`);
      assert.equal(await page.evaluate(() => typeof navigator.vibrate), "undefined");
    } else {
      assert.deepEqual(await page.evaluate(() => window.__calls.vibrate), [50]);
    }
    // The next step's board is built after the clear; sample it once it shows.
    await page.waitForTimeout(BOARD_APPEARS_MS);
    const settled = await dump(page);
    await screenshot(page, `game-tutorial-2-${device}`);
    await checkBoardPixels(page, settled);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

// The colours of a band of the canvas around a page point, as rows of [r, g, b] a CSS pixel apart.
async function bandAround(page, centre, halfWidth, halfHeight) {
  const points = [];
  for (let dy = -halfHeight; dy <= halfHeight; ++dy) {
    for (let dx = -halfWidth; dx <= halfWidth; ++dx) {
      points.push({ x: centre.x + dx, y: centre.y + dy });
    }
  }
  const colours = await pixelsAt(page, points);
  const width = 2 * halfWidth + 1;
  return Array.from({ length: 2 * halfHeight + 1 }, (_, row) => colours.slice(row * width, (row + 1) * width));
}

const differ = (a, b) => a.some((value, k) => Math.abs(value - b[k]) > 60);

// The caret goes where typed text goes: right after the drawn text, not where the text would end
// had it been drawn at its measured size (a text drawn a few percent small leaves the caret
// pixels away from a long one). Each field is pictured with its caret and again once the
// keyboard has moved on to the other field: the caret is what changed, the text what stands out
// from the field in the second picture.
const NARROW_PHONE = { ...PHONE, viewport: { width: 390, height: 844 } };
const CARET_CASES = [
  { field: "TextField_name", text: "张伟", other: "TextField_id" },
  { field: "TextField_id", text: "11010519491231002X", other: "TextField_name" },
];

test("on a 390 x 844 phone at one pixel per CSS pixel, a field's caret stands right after the typed text", async (t) => {
  const context = await newContext(browser, NARROW_PHONE);
  const page = await openPage(context, server.url);
  await acceptConsent(page, touchTap);
  await page.waitForTimeout(800);
  for (const c of CARET_CASES) {
    const field = await findOnPage(page, c.field);
    await touchTap(page, field);
    await page.keyboard.insertText(c.text);
    await nextFrame(page);
    await nextFrame(page);
    await screenshot(page, `game-caret-${c.field}`);
    // The field is 240 pixels wide on this page.
    const withCaret = await bandAround(page, field, 120, 8);
    await touchTap(page, await findOnPage(page, c.other));
    await nextFrame(page);
    await nextFrame(page);
    const without = await bandAround(page, field, 120, 8);

    const columns = withCaret[0].map((_, x) => x);
    const caret = columns.filter((x) => withCaret.some((row, y) => differ(row[x], without[y][x])));
    assert.ok(caret.length > 0 && caret.length <= 4, `${c.field}: the caret is a thin bar: columns ${caret}`);
    const caretLeft = caret[0];
    // Where the caret stood, the second picture shows the field itself.
    const inside = without[without.length >> 1][caretLeft];
    const ink = columns.filter((x) => x < caretLeft && without.some((row) => differ(row[x], inside)));
    assert.ok(ink.length > 10, `${c.field}: the text is drawn left of the caret: columns ${ink}`);
    const gap = caretLeft - ink[ink.length - 1] - 1;
    t.diagnostic(`${c.field}: the caret ${gap} pixels after "${c.text}"`);
    assert.ok(gap >= 0 && gap <= 3, `${c.field}: ${gap} pixels between "${c.text}" and its caret`);
  }
  await context.close();
});

// A page cannot close itself: the refused consent stops the game, takes its picture (the popup
// with its buttons) away and says on the page's own line what happened and what to do.
test("the consent refused: the game stops, its picture goes and the page says why", async () => {
  const context = await newContext(browser, PHONE);
  const page = await openPage(context, server.url);
  await waitForDump(page, (s) => s.popups && s.popups.consent === true);
  await touchTap(page, await findOnPage(page, "btn_disagree"));
  await page.waitForFunction(() => !document.getElementById("message").hidden, null, { timeout: 10000 });
  const shown = await page.evaluate(() => {
    const line = document.getElementById("message");
    const box = line.getBoundingClientRect();
    return {
      text: line.textContent,
      lineShows: box.width > 0 && box.height > 0 && getComputedStyle(line).display !== "none",
      canvasShows: getComputedStyle(document.getElementById("canvas")).display !== "none",
    };
  });
  await screenshot(page, "game-consent-refused");
  assert.equal(shown.text, "你已拒绝用户协议与隐私政策，游戏已停止。刷新页面可重新选择。");
  assert.ok(shown.lineShows, "the message line shows");
  assert.ok(!shown.canvasShows, "the popup's picture is gone");
  const framesThen = (await page.evaluate(() => window.tavolin.stats())).framesRun;
  await page.waitForTimeout(300);
  assert.equal((await page.evaluate(() => window.tavolin.stats())).framesRun, framesThen, "the game runs no more");
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A computer's keyboard alone: Enter accepts the consent, Tab reaches the name check's fields,
// typing with the focus on a button fills the empty one, Enter confirms, and the tutorial
// piece's number and Enter play the first step.
test("with the keyboard alone: the consent, the name check and the tutorial's first step", async () => {
  const context = await newContext(browser, DESKTOP);
  const page = await openPage(context, server.url);
  await waitForDump(page, (s) => s.popups && s.popups.consent === true);
  await page.keyboard.press("Enter");
  let state = await waitForDump(page, (s) => s.scene === "game" && s.popups.name === true, 15000);
  assert.equal(state.store.isAgree, true, "Enter pressed the agree button");

  // The first Tab starts in the empty name field. Two more pass the number's field and come to
  // the confirm button: what is typed there goes to the first empty field, the number's.
  await page.keyboard.press("Tab");
  await page.keyboard.type("张伟");
  await page.keyboard.press("Tab");
  await page.keyboard.press("Tab");
  await page.keyboard.type("11010519491231002X");
  await screenshot(page, "game-name-check-keys");
  await page.keyboard.press("Enter");
  state = await waitForDump(page, (s) => s.popups.name !== true && s.tray[TUTORIAL_SLOT]);
  assert.equal(state.store.nameIsVirifyed, true, "Enter confirmed the typed form");
  await page.waitForTimeout(BOARD_APPEARS_MS);
  const first = await dump(page);
  assert.equal(first.state, STATE_TUTORIAL_1);

  // The piece of slot 2 rises over the step's target, where the idle hint would put it.
  await page.keyboard.press(String(TUTORIAL_SLOT + 1));
  await screenshot(page, "game-tutorial-1-carried-by-keys");
  await page.keyboard.press("Enter");
  const second = await waitForDump(page, (s) => s.state === STATE_TUTORIAL_2 && s.tray[TUTORIAL_SLOT], 10000);
  assert.equal(second.score, 33, "three rows cleared, as by the finger");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a reload brings the saved round back", async () => {
  const context = await newContext(browser, PHONE);
  const page = await openPage(context, server.url);
  await acceptConsent(page, touchTap);
  let state = await passNameCheck(page, touchTap);
  state = await playTutorial(page, state, touchOnPhone.drag);
  assert.equal(state.state, STATE_PLAYING, "the tutorial is over");

  // On the empty board a piece whose anchor is on row 7, column 3 fits whatever its shape.
  await page.waitForTimeout(800);
  state = await dump(page);
  const slot = state.tray.findIndex((p) => p);
  await dragPiece(page, state, slot, 7, 3, touchOnPhone.drag);
  const played = await waitForDump(page, (s) => s.board.some((r) => r !== "00000000") && !s.tray[slot], 10000);
  await page.waitForTimeout(600);
  const saved = await dump(page);
  await page.evaluate(() => window.tavolin.flushed());
  await screenshot(page, "game-before-reload");

  await page.reload();
  await waitForFirstFrame(page);
  const restored = await waitForDump(page, (s) => s.scene === "game" && s.board, 15000);
  await page.waitForTimeout(600);
  const back = await dump(page);
  assert.deepEqual(back.board, saved.board, "the board");
  // The saved round keeps the tray's shapes, not their colours.
  assert.deepEqual(back.tray.map((p) => p && p.shape), saved.tray.map((p) => p && p.shape), "the tray");
  assert.equal(back.score, saved.score, "the score");
  assert.ok(!back.popups.consent, "no second consent");
  assert.ok(!back.popups.name, "no second name check");
  assert.ok(played && restored);
  await checkBoardPixels(page, back);
  await screenshot(page, "game-after-reload");
  await context.close();
});
