// What a player does in the browser tests of the game: the consent, the name check and the
// drag of a tray piece onto a board cell, through the page's own touches, mouse and keyboard.
import assert from "node:assert/strict";

import { dump, findOnPage, toPage, waitForDump } from "./harness.mjs";

// The board's geometry in world units: 8 x 8 cells of 108 around "board_center".
export const CELL = 108;
// A held piece rides this far above the finger.
export const LIFT = 300;
export const STATE_TUTORIAL_1 = 1;
export const STATE_TUTORIAL_2 = 2;
export const STATE_PLAYING = 6;
// The tutorial's target cells, one per step, and the slot its piece is dealt into.
export const TUTORIAL_TARGETS = [[5, 3], [4, 4], [5, 4]];
export const TUTORIAL_SLOT = 1;
export const BOARD_APPEARS_MS = 1200;

export function cellCentre(state, row, column) {
  const [x, y] = state.boardCenter;
  return { x: x + (column - 3.5) * CELL, y: y + (3.5 - row) * CELL };
}

// Accepts the terms as a player does and waits for the game screen's name check.
export async function acceptConsent(page, tap) {
  await waitForDump(page, (s) => s.popups && s.popups.consent === true);
  await tap(page, await findOnPage(page, "btn_agree"));
  return waitForDump(page, (s) => s.scene === "game" && s.popups.name === true, 15000);
}

async function typeInto(page, tap, input, text) {
  await tap(page, await findOnPage(page, input));
  await page.keyboard.insertText(text);
}

// Types a name and an identity number as a player does, first a number too short, which the
// check refuses, then a whole one; returns the state once the board shows.
export async function passNameCheck(page, tap) {
  await typeInto(page, tap, "TextField_name", "张伟");
  await typeInto(page, tap, "TextField_id", "1101");
  await tap(page, await findOnPage(page, "btn_cn_ok"));
  let state = await waitForDump(page, (s) => s.allLog.includes("btn_ok"));
  assert.equal(state.popups.name, true, "a short number is refused");
  assert.equal(state.store.nameIsVirifyed, undefined);

  // Eighteen characters in all, as an identity-card number has.
  await typeInto(page, tap, "TextField_id", "0519491231002X");
  await tap(page, await findOnPage(page, "btn_cn_ok"));
  state = await waitForDump(page, (s) => s.popups.name !== true && s.tray[TUTORIAL_SLOT]);
  assert.equal(state.store.nameIsVirifyed, true, "the passed check is stored");
  // The step's board cells appear a second after the step is built.
  await page.waitForTimeout(BOARD_APPEARS_MS);
  return dump(page);
}

// The finger from the piece in `slot` to where its anchor lies on cell (row, column).
export async function dragPiece(page, state, slot, row, column, drag) {
  const piece = state.tray[slot];
  const target = cellCentre(state, row, column);
  const from = await toPage(page, { x: piece.x, y: piece.y });
  const to = await toPage(page, { x: target.x, y: target.y - LIFT });
  await drag(page, from, to);
}

// Plays the tutorial's three steps from `state` (the first step's), each piece dragged onto its
// target with `drag` once the step's piece shows; the state once the tutorial is over.
export async function playTutorial(page, state, drag) {
  for (const [row, column] of TUTORIAL_TARGETS) {
    const step = state.state;
    await page.waitForTimeout(1100);
    state = await dump(page);
    await dragPiece(page, state, TUTORIAL_SLOT, row, column, drag);
    state = await waitForDump(page, (s) => s.state !== step && s.tray.some((p) => p), 10000);
  }
  return state;
}
