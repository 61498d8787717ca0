// A session played in the browser with "?record" replays headless: the consent, the name check
// typed in, the tutorial's three drags (clears and a combo), the settings popup with a restart,
// and a drag in the new round, all by touch on a phone. The recording taken through the page's
// hook, and the same as a download, must replay with tavolin-headless to the page's own state.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import {
  ARTIFACTS, PHONE, download, dump, findOnPage, newContext, openPage, servePageAndBrowser, touchDrag,
  touchTap, waitForDump,
} from "./harness.mjs";
import {
  BOARD_APPEARS_MS, STATE_PLAYING, TUTORIAL_SLOT, TUTORIAL_TARGETS, acceptConsent, dragPiece,
  passNameCheck,
} from "./player.mjs";

const HEADLESS = process.env.TAVOLIN_HEADLESS;

let server;
let browser;
servePageAndBrowser((served, launched) => {
  server = served;
  browser = launched;
});

function replay(path) {
  return spawnSync(HEADLESS, ["--replay", path], { encoding: "utf8" });
}

test("a session recorded in the browser replays headless to the same end", async () => {
  assert.ok(HEADLESS, "TAVOLIN_HEADLESS names the runner");
  const context = await newContext(browser, { ...PHONE, acceptDownloads: true });
  const page = await openPage(context, `${server.url}?record`);
  const drag = (p, from, to) => touchDrag(p, from, to);
  await acceptConsent(page, touchTap);
  let state = await passNameCheck(page, touchTap);
  for (const [row, column] of TUTORIAL_TARGETS) {
    const before = state.score;
    await dragPiece(page, state, TUTORIAL_SLOT, row, column, drag);
    state = await waitForDump(page, (s) => s.score > before && s.tray[TUTORIAL_SLOT], 10000);
    await page.waitForTimeout(BOARD_APPEARS_MS);
    state = await dump(page);
  }
  assert.equal(state.state, STATE_PLAYING);
  assert.equal(state.combo, 3, "the three steps clear in a row");

  await touchTap(page, await findOnPage(page, "btn_pause"));
  await waitForDump(page, (s) => s.popups.settings === true);
  await page.waitForTimeout(800);
  await touchTap(page, await findOnPage(page, "btn_restart"));
  state = await waitForDump(page, (s) => s.score === 0 && s.popups.settings === false);
  await page.waitForTimeout(500);
  state = await dump(page);
  await dragPiece(page, state, 0, 7, 0, drag);
  await page.waitForTimeout(1000);
  const end = await dump(page);

  const recording = await page.evaluate(() => window.tavolin.recording());
  const downloaded = await download(page, () => page.evaluate(() => window.tavolin.downloadRecording()));
  mkdirSync(ARTIFACTS, { recursive: true });
  const hooked = join(ARTIFACTS, "browser-session.recording");
  writeFileSync(hooked, recording);
  const kept = join(ARTIFACTS, "browser-session-download.recording");
  copyFileSync(downloaded.path, kept);
  await context.close();

  assert.match(recording, /^tavolin-recording 1\nversion \S+\nplatform web \?record /);
  assert.equal(downloaded.suggestedName, "tavolin-recording.txt");
  const final = JSON.parse(recording.slice(recording.lastIndexOf("\nfinal ") + 7));
  for (const member of ["state", "score", "highScore", "combo", "coins", "board", "tray", "store"]) {
    assert.deepEqual(final[member], end[member], `the recording's final ${member} is the page's`);
  }
  // The download is the same session, ended a moment later.
  const fromDownload = readFileSync(kept, "utf8");
  assert.equal(fromDownload.slice(0, fromDownload.indexOf("\nbegin\n")),
               recording.slice(0, recording.indexOf("\nbegin\n")));

  for (const path of [hooked, kept]) {
    const run = replay(path);
    assert.equal(run.status, 0, `${path}: ${run.stderr}`);
    const replayed = JSON.parse(run.stdout.split("\n")[0]);
    assert.deepEqual(replayed.board, end.board);
    assert.equal(replayed.score, end.score);
  }
});
