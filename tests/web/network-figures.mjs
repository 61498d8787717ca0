// The browser build on a slow line: the time to the loading scene's first frame and to the game
// screen's first frame, and the bytes received by then, on a first visit with the line shaped
// by the DevTools protocol's network emulation. It prints a table and writes
// test-artifacts/web/network-figures.json; no figure is judged (they depend on the machine).
//   node tests/web/network-figures.mjs [RUNS]     (the page built by scripts/web-build.sh)
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { ARTIFACTS, PHONE, launchBrowser, newContext, servePage } from "./harness.mjs";
import { measureVisit } from "./visit.mjs";

// Bytes per second down and up, and the round trip in milliseconds.
const LINES = {
  "4G": { latency: 20, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 },
  "slow 3G": { latency: 400, downloadThroughput: 400e3 / 8, uploadThroughput: 400e3 / 8 },
};
const runs = Number(process.argv[2] ?? 3);
// LINES names one line to measure alone, e.g. LINES=4G.
const only = process.env.LINES;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
};

const server = await servePage();
const browser = await launchBrowser();
const figures = {};
try {
  for (const [name, line] of Object.entries(LINES).filter(([n]) => !only || n === only)) {
    const visits = [];
    for (let run = 0; run < runs; ++run) {
      const context = await newContext(browser, PHONE);
      visits.push(await measureVisit(context, server.url, line));
      await context.close();
    }
    figures[name] = {
      loadingFirstFrameMs: median(visits.map((v) => v.loadingFirstFrameMs)),
      gameFirstFrameMs: median(visits.map((v) => v.gameFirstFrameMs)),
      contentArrivedMs: median(visits.map((v) => v.contentArrivedMs)),
      consentToGameMs: median(visits.map((v) => v.gameFirstFrameMs - v.consentTapMs)),
      bytesBeforeLoadingFrame: median(visits.map((v) => v.bytesBeforeLoadingFrame)),
      bytesBeforeGameFrame: median(visits.map((v) => v.bytesBeforeGameFrame)),
      runs: visits.map(({ log, ...figures }) => figures),
    };
    const f = figures[name];
    console.log(`${name}: loading scene ${f.loadingFirstFrameMs} ms (${f.bytesBeforeLoadingFrame} B), ` +
                `game screen ${f.gameFirstFrameMs} ms (${f.bytesBeforeGameFrame} B), ` +
                `content in at ${f.contentArrivedMs} ms, consent tap to game ${f.consentToGameMs} ms, ` +
                `median of ${runs}`);
  }
} finally {
  await browser.close();
  await server.stop();
}
mkdirSync(ARTIFACTS, { recursive: true });
writeFileSync(join(ARTIFACTS, "network-figures.json"), `${JSON.stringify(figures, null, 2)}\n`);
