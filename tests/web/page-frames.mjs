// How evenly the page draws on a slower phone: chromium's CPU throttling slows the page's own
// thread (6 times by default, as DevTools offers for a mid-range phone), and the page records
// the intervals between its requestAnimationFrame callbacks while the tutorial's three drags
// and their clears play, on a phone page of 390 x 844 CSS pixels at three device pixels per CSS
// pixel. A script for comparing builds, not a test: prints one JSON object with every run and
// the medians, among them the share of intervals longer than 20 ms (a frame missed at 60 Hz).
//
//   node tests/web/page-frames.mjs [RUNS] [THROTTLING]      (defaults: 3 runs, 6 times)
//
// TAVOLIN_WEB_DIR picks the page folder (default: build/web/apps/web). Chromium only: the
// throttling is its own. The figures depend on the machine's load, which the output records as
// the load averages before and after.
//
// TAVOLIN_PROFILE=FILE also samples the page's main thread through each run and writes the last
// run's profile to FILE (.cpuprofile, which chromium's DevTools open); each run then reports
// the milliseconds the thread spent in script and wasm (the GL calls among them), in the
// browser's own work ("(program)": presenting the canvas among it) and idle, and the costliest
// functions by their own time. The wasm functions have names only in a build linked with
// --profiling-funcs, e.g. a scratch one:
//   emcmake cmake -S . -B build/web-profile -G Ninja -DCMAKE_BUILD_TYPE=Release \
//     -DTAVOLIN_BUILD_TESTS=OFF -DTAVOLIN_BUILD_BENCH=OFF -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs

import { writeFileSync } from "node:fs";

import {
  ENGINE, launchBrowser, newContext, openPage, touchDrag, touchTap,
} from "./harness.mjs";
import { median, runOnServedPage } from "./figure_runs.mjs";
import { STATE_PLAYING, acceptConsent, passNameCheck, playTutorial } from "./player.mjs";

const PHONE_390_3X = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const LONG_INTERVAL_MS = 20;
// The last clear's cells, praise and score take this long to settle.
const LAST_CLEAR_MS = 2000;
const PROFILE = process.env.TAVOLIN_PROFILE;
const PROFILE_SAMPLING_US = 100;
const PROFILE_TOP = 15;

if (ENGINE !== "chromium") {
  console.error("page-frames: the CPU throttling is chromium's; TAVOLIN_BROWSER must be chromium");
  process.exit(2);
}
const runs = Number(process.argv[2] ?? 3);
const throttling = Number(process.argv[3] ?? 6);

function recordIntervals() {
  window.__intervals = [];
  let last = null;
  const tick = (time) => {
    if (last !== null) {
      window.__intervals.push(time - last);
    }
    last = time;
    if (window.__intervals) {
      requestAnimationFrame(tick);
    }
  };
  requestAnimationFrame(tick);
}

// Where the profile's time went, and its costliest functions by their own time; the profile
// itself goes to the file.
function costsOf(profile) {
  writeFileSync(PROFILE, JSON.stringify(profile));
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const own = new Map();
  profile.samples.forEach((id, i) => {
    const { functionName, url } = nodes.get(id).callFrame;
    const name = functionName || `(anonymous ${url.split("/").pop()})`;
    own.set(name, (own.get(name) ?? 0) + profile.timeDeltas[i] / 1000);
  });
  const programMs = own.get("(program)") ?? 0;
  const idleMs = own.get("(idle)") ?? 0;
  const total = [...own.values()].reduce((sum, ms) => sum + ms, 0);
  return {
    scriptMs: Math.round(total - programMs - idleMs),
    programMs: Math.round(programMs),
    idleMs: Math.round(idleMs),
    topOwnMs: [...own].filter(([name]) => !name.startsWith("(program)") && name !== "(idle)")
      .sort((a, b) => b[1] - a[1]).slice(0, PROFILE_TOP)
      .map(([name, ms]) => `${ms.toFixed(0)} ${name.slice(0, 80)}`),
  };
}

async function oneRun(url) {
  const browser = await launchBrowser();
  try {
    const context = await newContext(browser, PHONE_390_3X);
    const page = await openPage(context, url);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return [c.width, c.height];
    });
    await acceptConsent(page, touchTap);
    const state = await passNameCheck(page, touchTap);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttling });
    const before = await page.evaluate(() => window.tavolin.stats().framesPainted);
    if (PROFILE) {
      await cdp.send("Profiler.enable");
      await cdp.send("Profiler.setSamplingInterval", { interval: PROFILE_SAMPLING_US });
      await cdp.send("Profiler.start");
    }
    await page.evaluate(recordIntervals);
    const end = await playTutorial(page, state, touchDrag);
    if (end.state !== STATE_PLAYING) {
      throw new Error(`the tutorial did not end: state ${end.state}`);
    }
    await page.waitForTimeout(LAST_CLEAR_MS);
    const { intervals, painted } = await page.evaluate(() => {
      const all = window.__intervals;
      window.__intervals = null;
      return { intervals: all, painted: window.tavolin.stats().framesPainted };
    });
    const profiled = PROFILE ? costsOf((await cdp.send("Profiler.stop")).profile) : {};
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await context.close();
    const long = intervals.filter((ms) => ms > LONG_INTERVAL_MS).length;
    return {
      ...profiled,
      canvas,
      intervals: intervals.length,
      framesPainted: painted - before,
      medianMs: Number(median(intervals).toFixed(1)),
      longestMs: Number(Math.max(...intervals).toFixed(1)),
      over20msPercent: Number((100 * long / intervals.length).toFixed(1)),
    };
  } finally {
    await browser.close();
  }
}

const { all, load } = await runOnServedPage(runs, oneRun);
console.log(JSON.stringify({
  throttling, runs,
  load,
  medians: {
    over20msPercent: median(all.map((r) => r.over20msPercent)),
    medianMs: median(all.map((r) => r.medianMs)),
    framesPainted: median(all.map((r) => r.framesPainted)),
  },
  all,
}));
