// How much of a core the browser spends on the game's still screens with one endless animation:
// the tutorial hand of the first step, and the idle hint's blink once the tutorial is over. Each
// run starts a fresh headless chromium on a phone page of three device pixels per CSS pixel,
// plays there as a player does and then reads the CPU time of every process of that browser
// from /proc over a window. Prints one JSON object: every run and the medians.
//
//   node tests/web/page-cpu.mjs [RUNS] [SECONDS]      (defaults: 5 runs, 10 s windows)
//
// TAVOLIN_WEB_DIR picks the page folder (default: build/web/apps/web). The figures depend on
// the machine's load, which the output records as the load averages before and after; the CPU
// time per painted frame is the figure to compare between machines. Screenshots of the last
// run's two screens go to test-artifacts/web/cpu-hand.png and cpu-blink.png.
import { readFileSync, readdirSync } from "node:fs";

import {
  PHONE, launchBrowser, newContext, openPage, screenshot, touchDrag, touchTap,
  waitForDump, waitForFirstFrame,
} from "./harness.mjs";
import { median, runOnServedPage } from "./figure_runs.mjs";
import {
  STATE_PLAYING, acceptConsent, passNameCheck, playTutorial,
} from "./player.mjs";

const PHONE_3X = { ...PHONE, deviceScaleFactor: 3 };
// The hint shows after five seconds without a placement; a little more lets its blink start.
const IDLE_BEFORE_HINT_MS = 6000;
// The hand's loop starts a second after its step is built.
const HAND_STARTS_MS = 1500;
const TICKS_PER_SECOND = 100;
const HINT_ROUND = JSON.stringify({
  blocks: [0, 1, 2].map((slot) => ({ indexBlock: 0, preIndex: slot })),
  boards: [1, 2, 3, 4, 5, 6, 7].map((column) => ({ color: 1, row: 7, column })),
});

const runs = Number(process.argv[2] ?? 5);
const seconds = Number(process.argv[3] ?? 10);

// Every chromium process whose parent chain leads to `root` (this script, which starts the
// browser and the page's server).
function browserProcesses(root) {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) {
      continue;
    }
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // Gone while listed.
    }
  }
  const tree = [];
  for (const pid of parents.keys()) {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) {
      if (at === root) {
        tree.push(pid);
        break;
      }
    }
  }
  return tree;
}

function kindOf(pid) {
  try {
    const type = readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0 ]/).find((a) => a.startsWith("--type="));
    return type ? type.slice("--type=".length) : "browser";
  } catch {
    return "gone";
  }
}

// CPU ticks (user + system) of the browser's processes, by kind ("browser", "renderer",
// "gpu-process", ...).
function cpuTicks(root) {
  const ticks = {};
  for (const pid of browserProcesses(root)) {
    try {
      if (readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("node")) {
        continue;
      }
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const kind = kindOf(pid);
      ticks[kind] = (ticks[kind] ?? 0) + Number(fields[11]) + Number(fields[12]);
    } catch {
      // Gone while read.
    }
  }
  return ticks;
}

// Percent of one core over `seconds`, in all and by kind of process, and the frames painted.
async function measure(page, root, screen) {
  process.stderr.write(`measuring ${screen}\n`);
  const before = cpuTicks(root);
  const stats = await page.evaluate(() => ({ at: performance.now(), ...window.tavolin.stats() }));
  await page.waitForTimeout(seconds * 1000);
  const after = cpuTicks(root);
  const end = await page.evaluate(() => ({ at: performance.now(), ...window.tavolin.stats() }));
  const elapsed = (end.at - stats.at) / 1000;
  const percent = {};
  let total = 0;
  for (const kind of Object.keys(after)) {
    const used = after[kind] - (before[kind] ?? 0);
    percent[kind] = Number((100 * used / TICKS_PER_SECOND / elapsed).toFixed(1));
    total += used;
  }
  const painted = end.framesPainted - stats.framesPainted;
  return {
    cpu: Number((100 * total / TICKS_PER_SECOND / elapsed).toFixed(1)),
    byProcess: percent,
    paintedPerSecond: Number((painted / elapsed).toFixed(1)),
    // On a loaded machine the browser paints fewer frames than it is asked for; the CPU time a
    // painted frame costs compares runs on machines under different loads.
    cpuMsPerPainted: painted ? Number((1000 * total / TICKS_PER_SECOND / painted).toFixed(2)) : null,
  };
}

async function oneRun(url) {
  const browser = await launchBrowser();
  const root = process.pid;
  try {
    const context = await newContext(browser, PHONE_3X);
    const page = await openPage(context, url);
    await acceptConsent(page, touchTap);
    let state = await passNameCheck(page, touchTap);
    await page.waitForTimeout(HAND_STARTS_MS);
    const hand = await measure(page, root, "hand");
    await screenshot(page, "cpu-hand");

    state = await playTutorial(page, state, touchDrag);
    if (state.state !== STATE_PLAYING) {
      throw new Error(`the tutorial did not end: state ${state.state}`);
    }
    // The hint blinks only where a piece would complete a line: a round with the bottom row full
    // but for its first cell and single cells in the tray, restored as a reload restores it.
    await replaceSavedRound(page, HINT_ROUND);
    await page.reload();
    await waitForFirstFrame(page);
    await waitForDump(page, (s) => s.scene === "game" && s.board && s.board[7] === "01111111", 15000);
    await page.waitForTimeout(IDLE_BEFORE_HINT_MS);
    const blink = await measure(page, root, "blink");
    await screenshot(page, "cpu-blink");
    await context.close();
    return { hand, blink };
  } finally {
    await browser.close();
  }
}

// Puts `text` in place of the saved round in the browser's storage, where the page's file system
// keeps its writable folder.
async function replaceSavedRound(page, text) {
  await page.evaluate(() => window.tavolin.flushed());
  await page.evaluate(async (contents) => {
    const db = await new Promise((done, fail) => {
      const request = indexedDB.open("/data");
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
    });
    const transaction = db.transaction("FILE_DATA", "readwrite");
    transaction.objectStore("FILE_DATA").put(
      { timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode(contents) },
      "/data/blockgame.json");
    await new Promise((done, fail) => {
      transaction.oncomplete = done;
      transaction.onerror = () => fail(transaction.error);
    });
    db.close();
  }, text);
}

const { all, load } = await runOnServedPage(runs, oneRun);
const medians = {};
for (const screen of ["hand", "blink"]) {
  medians[screen] = {
    cpu: median(all.map((r) => r[screen].cpu)),
    paintedPerSecond: median(all.map((r) => r[screen].paintedPerSecond)),
    cpuMsPerPainted: median(all.map((r) => r[screen].cpuMsPerPainted ?? 0)),
  };
}
console.log(JSON.stringify({
  seconds, runs, load,
  medians, all,
}));
