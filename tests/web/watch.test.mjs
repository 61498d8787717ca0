// Recordings watched: one made in the desktop window plays in the page ("?watch") to its
// recorded end, at speed 1 and at speed 4, holds its frame while paused and steps one frame a
// click, and plays a cut copy to its last whole frame, all without touching the player's stored
// files; one made in the page ("?record") plays in the desktop window to its recorded end.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import {
  ARTIFACTS, PHONE, ROOT, newContext, openPage, servePageAndBrowser, touchDrag, touchTap,
  waitForDump,
} from "./harness.mjs";
import {
  TUTORIAL_SLOT, TUTORIAL_TARGETS, acceptConsent, dragPiece, passNameCheck,
} from "./player.mjs";

const WINDOW_RECORDING = process.env.TAVOLIN_WINDOW_RECORDING;
const DESKTOP = process.env.TAVOLIN_DESKTOP;
// A session's worth of frames, on a loaded machine.
const PLAY_MS = 120000;

let server;
let browser;
servePageAndBrowser((served, launched) => {
  server = served;
  browser = launched;
});

// Every file the player's page keeps in the browser's storage, by path: its bytes, or its mode
// for a folder. The times of the copies are left out: only what is kept counts.
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open("/data");
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const files = {};
      const cursor = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          db.close();
          resolve(files);
          return;
        }
        files[at.key] = at.value.contents ? Array.from(at.value.contents).join(",")
                                          : `mode ${at.value.mode}`;
        at.continue();
      };
    };
  }));
}

async function watchPage(context, text) {
  const page = await openPage(context, `${server.url}?watch`);
  assert.equal(await page.evaluate((t) => window.tavolin.watch(t), text), "");
  return page;
}

function watching(page) {
  return page.evaluate(() => window.tavolin.watching());
}

async function waitForWatching(page, until, timeoutMs = PLAY_MS) {
  const deadline = Date.now() + timeoutMs;
  let state = await watching(page);
  while (!until(state)) {
    assert.ok(Date.now() < deadline, `waited ${timeoutMs} ms; watching ${JSON.stringify(state)}`);
    await page.waitForTimeout(50);
    state = await watching(page);
  }
  return state;
}

const ended = (s) => s.ending !== "playing";

test("a recording made in the window is watched in the page to its recorded end", async () => {
  assert.ok(WINDOW_RECORDING, "TAVOLIN_WINDOW_RECORDING names the window's recording");
  const recording = readFileSync(WINDOW_RECORDING, "utf8");
  const context = await newContext(browser, PHONE);

  // The player's own page, with a consent given and stored.
  const player = await openPage(context, server.url);
  await acceptConsent(player, touchTap);
  await player.evaluate(() => window.tavolin.flushed());
  const before = await storedFiles(player);
  assert.ok(Object.keys(before).some((path) => path.endsWith("settings.json")), JSON.stringify(before));
  await player.close();

  const atOne = await watchPage(context, recording);
  const end = await waitForWatching(atOne, ended);
  assert.equal(end.ending, "same", end.message);
  assert.equal(end.status, 0);
  // The page says so under the picture, a moment later.
  await atOne.waitForFunction(
    () => /与录像相同/.test(document.getElementById("tavolin-watch-status").textContent));
  mkdirSync(ARTIFACTS, { recursive: true });
  await atOne.screenshot({ path: join(ARTIFACTS, "watched-window-recording.png") });
  await atOne.close();

  const atFour = await watchPage(context, recording);
  await atFour.click("#tavolin-watch-speed-4");
  const fast = await waitForWatching(atFour, ended);
  assert.deepEqual([fast.ending, fast.frame, fast.speed], ["same", end.frame, 4]);
  await atFour.close();

  // Paused, the frame holds; each step runs one.
  const stepped = await watchPage(context, recording);
  await waitForWatching(stepped, (s) => s.frame >= 20);
  await stepped.click("#tavolin-watch-pause");
  const paused = await waitForWatching(stepped, (s) => s.paused);
  await stepped.waitForTimeout(500);
  assert.equal((await watching(stepped)).frame, paused.frame, "no frame runs while paused");
  for (const more of [1, 2]) {
    await stepped.click("#tavolin-watch-step");
    await waitForWatching(stepped, (s) => s.frame === paused.frame + more, 5000);
  }
  await stepped.waitForTimeout(300);
  assert.equal((await watching(stepped)).frame, paused.frame + 2);
  await stepped.close();

  // Cut inside a frame line after forty lines of play.
  const lines = recording.split("\n");
  const body = lines.indexOf("begin") + 1;
  const cut = `${lines.slice(0, body + 40).join("\n")}\nframe 0.01`;
  const short = await watchPage(context, cut);
  const cutEnd = await waitForWatching(short, ended);
  assert.equal(cutEnd.ending, "cut");
  assert.equal(cutEnd.status, 0);
  assert.match(cutEnd.message, new RegExp(`stops after line ${body + 40} without its final state`));
  await short.close();

  // Not a recording: said, and nothing starts.
  const refused = await openPage(context, `${server.url}?watch`);
  const answer = await refused.evaluate(() => window.tavolin.watch("hello\n"));
  assert.match(answer, /line 1/);
  assert.equal((await watching(refused)).watching, false);
  assert.match(await refused.locator("#tavolin-watch-status").textContent(), /无法回放/);

  assert.deepEqual(await storedFiles(refused), before, "the player's stored files are the same");
  await context.close();
});

test("a recording made in the page is watched in the desktop window to its recorded end", async () => {
  assert.ok(DESKTOP, "TAVOLIN_DESKTOP names the desktop game");
  const context = await newContext(browser, PHONE);
  const page = await openPage(context, `${server.url}?record`);
  await acceptConsent(page, touchTap);
  // The name check typed in, and the tutorial's first clear.
  const state = await passNameCheck(page, touchTap);
  const [row, column] = TUTORIAL_TARGETS[0];
  await dragPiece(page, state, TUTORIAL_SLOT, row, column, (p, from, to) => touchDrag(p, from, to));
  await waitForDump(page, (s) => s.score > 0);
  await page.waitForTimeout(500);
  const recording = await page.evaluate(() => window.tavolin.recording());
  await context.close();
  assert.match(recording, /\ntext /);
  mkdirSync(ARTIFACTS, { recursive: true });
  const path = join(ARTIFACTS, "page-watched-in-window.recording");
  writeFileSync(path, recording);

  const run = spawnSync("bash", [join(ROOT, "tests/apps/desktop/watched_session_test.sh"), DESKTOP,
                                 join(ARTIFACTS, "page-watched-in-window"), path],
                        { encoding: "utf8", env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
  assert.equal(run.status, 0, run.stdout + run.stderr);
  assert.match(run.stdout, /PASS/);
});
