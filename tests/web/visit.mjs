// One first visit of the page, measured: the page times (milliseconds since the navigation
// began) of the loading scene's first frame, of the consent tap and of the game screen's first
// frame, the bytes of every response that had arrived by the two frames, from the page's own
// resource timing, and the game's log up to then. The consent is tapped as soon as it shows.
// `line` shapes the network through the DevTools protocol.
import { findOnPage, touchTap } from "./harness.mjs";

// Runs in the page: notes the page time of the first animation frame that finds the game
// screen running, and the bytes received up to a page time.
function watchForGameScreen() {
  window.__gameFirstFrameMs = null;
  const look = (time) => {
    if (window.tavolin.find("board_center")) {
      window.__gameFirstFrameMs = time;
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
  window.__bytesBy = (ms) => {
    const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
    return entries.filter((e) => e.responseEnd <= ms).reduce((sum, e) => sum + e.transferSize, 0);
  };
}

export async function measureVisit(context, url, line = null, timeoutMs = 120000) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  if (line) {
    await cdp.send("Network.emulateNetworkConditions", { offline: false, ...line });
  }
  await page.goto(url, { waitUntil: "commit" });
  await page.waitForFunction(() => window.tavolin && window.tavolin.stats().firstFrameMs !== null,
                             null, { timeout: timeoutMs, polling: 20 });
  await page.evaluate(watchForGameScreen);
  const agree = await page.evaluate(() => window.tavolin.find("btn_agree"));
  if (agree) {
    const at = await findOnPage(page, "btn_agree");
    await page.evaluate(() => { window.__consentMs = performance.now(); });
    await touchTap(page, at);
  }
  await page.waitForFunction(() => window.__gameFirstFrameMs !== null, null, { timeout: timeoutMs, polling: 50 });
  const figures = await page.evaluate(() => {
    const loading = window.tavolin.stats().firstFrameMs;
    const game = window.__gameFirstFrameMs;
    return {
      loadingFirstFrameMs: Math.round(loading),
      gameFirstFrameMs: Math.round(game),
      consentTapMs: window.__consentMs === undefined ? null : Math.round(window.__consentMs),
      contentArrivedMs: Module.tavolinContent ? Math.round(Module.tavolinContent.arrivedMs) : null,
      bytesBeforeLoadingFrame: window.__bytesBy(loading),
      bytesBeforeGameFrame: window.__bytesBy(game),
    };
  });
  // The first dump of the page: every log line since it began.
  figures.log = (await page.evaluate(() => window.tavolin.dump())).log;
  await cdp.detach();
  await page.close();
  return figures;
}
