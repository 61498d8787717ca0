// Where the page sends its usage reports, which carry the device id: "?stats=" may point them at
// the page's own server (the tests' statistics server), never at another origin a link names.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { test } from "node:test";

import { PHONE, newContext, servePageAndBrowser, waitForDump, waitForFirstFrame } from "./harness.mjs";

let server;
let browser;
servePageAndBrowser((s, b) => {
  server = s;
  browser = b;
});

// Another origin on this machine that counts what reaches it.
async function listener() {
  const heard = [];
  const other = createServer((request, response) => {
    heard.push(request.url);
    response.writeHead(404).end();
  });
  await new Promise((done) => other.listen(0, "127.0.0.1", done));
  return { origin: `http://127.0.0.1:${other.address().port}`, heard, close: () => new Promise((done) => other.close(done)) };
}

test("?stats= on the page's own origin receives the reports; another origin gets nothing", async () => {
  const own = new URL(server.url);
  const other = await listener();
  const cases = [
    { stats: own.origin, sentTo: own.origin },
    { stats: `${own.origin}/stats/`, sentTo: `${own.origin}/stats` },
    { stats: other.origin },
    // The same port under another name is another origin.
    { stats: `http://localhost:${own.port}` },
    { stats: `//127.0.0.1:${new URL(other.origin).port}` },
    { stats: "not an address" },
  ];
  try {
    for (const c of cases) {
      const context = await newContext(browser, PHONE);
      try {
        const page = await context.newPage();
        const requested = [];
        page.on("request", (request) => requested.push(request.url()));
        await page.goto(`${server.url}?stats=${encodeURIComponent(c.stats)}`);
        await waitForFirstFrame(page);
        const device = (url) => url.includes("/Device.php?");
        const state = await waitForDump(page, (s) => s.allRequests.some(device) ||
                                                     s.allLog.some((line) => line.includes("not sent: /Device.php?")));
        const reports = requested.filter(device);
        if (c.sentTo) {
          assert.ok(reports.length > 0 && reports.every((url) => url.startsWith(`${c.sentTo}/Device.php?`)),
                    `${c.stats}: sent to ${reports}`);
        } else {
          assert.deepEqual(reports, [], `${c.stats}: nothing sent`);
          assert.ok(state.allLog.some((line) => line.startsWith("web: ?stats= is ignored:") && line.includes(c.stats)),
                    `${c.stats}: said so in the log: ${state.allLog}`);
        }
      } finally {
        await context.close();
      }
    }
    assert.deepEqual(other.heard, [], "the other origin heard nothing");
  } finally {
    await other.close();
  }
});
