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

import {
  ENGINE, launchBrowser, newContext, openPage, touchDrag, touchTap,
} from "./harness.mjs";
import { median, runOnServedPage } from "./figure_runs.mjs";
import { STATE_PLAYING, acceptConsent, passNameCheck, playTutorial } from "./player.mjs";

const PHONE_390_3X = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const LONG_INTERVAL_MS = 20;
// The last clear's cells, praise and score take this long to settle.
const LAST_CLEAR_MS = 2000;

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
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await context.close();
    const long = intervals.filter((ms) => ms > LONG_INTERVAL_MS).length;
    return {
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
