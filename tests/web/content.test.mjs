// The browser build's content as a phone downloads it: the bytes of every response before the
// loading scene's first frame and before the game screen's, the files left out of the build
// (drawn and played nowhere), and a content file or a program that is missing or damaged, which
// must leave a one-line message on the page and a log line naming it, never a blank canvas or a
// game started on damaged content.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, truncateSync, unlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import {
  ENGINE, PAGE_DIR, PHONE, ROOT, dump, engineLacks, findOnPage, launchBrowser, newContext, servePage, touchTap, waitForDump,
} from "./harness.mjs";
import { measureVisit } from "./visit.mjs";

const MB = 1000 * 1000;
const BEFORE_LOADING_FRAME_LIMIT = 1.5 * MB;
const BEFORE_GAME_FRAME_LIMIT = 2.5 * MB;
// A phone's line, so that what arrives early and what late is the order a phone sees.
const LINE_4G = { latency: 20, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

test("on a phone's line the first frame comes after at most 1.5 MB, the game screen after at most 2.5 MB, and no file is read before it has arrived",
     { skip: engineLacks("throttling") ?? false }, async (t) => {
  const server = await servePage();
  const context = await newContext(browser, PHONE);
  try {
    const { log, ...visit } = await measureVisit(context, server.url, LINE_4G);
    t.diagnostic(JSON.stringify(visit));
    const leftOut = JSON.parse(readFileSync(join(ROOT, "apps/web/content.json"), "utf8")).leftOut.map((item) => item.file);
    const missing = log.filter((line) => /not found|missing|cannot read|cannot decode/.test(line) &&
                                         !leftOut.some((file) => line.includes(file)));
    assert.deepEqual(missing, [], "files read before their part of the game package arrived");
    assert.ok(visit.bytesBeforeLoadingFrame <= BEFORE_LOADING_FRAME_LIMIT,
              `${visit.bytesBeforeLoadingFrame} bytes before the loading scene's first frame`);
    assert.ok(visit.bytesBeforeGameFrame <= BEFORE_GAME_FRAME_LIMIT,
              `${visit.bytesBeforeGameFrame} bytes before the game screen's first frame`);
  } finally {
    await context.close();
    await server.stop();
  }
});

// A file left out must be one that nothing names: no layout, no game source and no other file
// of the content. A frame of a left-out sheet counts as its sheet.
test("the files left out of the browser build are named by nothing the game reads",
     { skip: ENGINE === "chromium" ? false : "it reads the sources, not a page: once, beside chromium, is enough" }, () => {
  const plan = JSON.parse(readFileSync(join(ROOT, "apps/web/content.json"), "utf8"));
  const leftOut = plan.leftOut.map((item) => item.file);
  const names = new Map();
  for (const file of leftOut) {
    const base = file.split("/").pop();
    names.set(file, [base]);
    if (file.endsWith(".plist")) {
      names.get(file).push(...Object.keys(JSON.parse(readFileSync(join(ROOT, "resources", file), "utf8")).frames));
    }
  }
  const readers = [];
  const collect = (folder, pattern) => {
    for (const entry of readdirSync(join(ROOT, folder), { withFileTypes: true })) {
      const path = join(folder, entry.name);
      if (entry.isDirectory()) {
        collect(path, pattern);
      } else if (pattern.test(entry.name)) {
        readers.push({ path, text: readFileSync(join(ROOT, path), "utf8") });
      }
    }
  };
  for (const folder of ["board", "pieces", "assists", "results", "persistence", "platform"]) {
    collect(folder, /\.(cpp|h)$/);
  }
  collect("shell", /\.(cpp|h)$/);
  collect("resources/res", /\.(csb|plist|fnt)$/);
  const named = [];
  for (const [file, words] of names) {
    for (const reader of readers) {
      // The loading scene's preload lists are where a file was asked for without being used.
      if (reader.path.startsWith("shell/loading_scene") ||
          leftOut.some((other) => reader.path === join("resources", other))) {
        continue;
      }
      const word = words.find((w) => reader.text.includes(`"${w}"`) || reader.text.includes(`/${w}"`));
      if (word) {
        named.push(`${file}: "${word}" in ${reader.path}`);
      }
    }
  }
  assert.deepEqual(named, [], "a left-out file is used; take it off apps/web/content.json's leftOut");
});

// A copy of the built page with one file changed, served on its own.
async function damagedPage(change) {
  const dir = mkdtempSync(join(tmpdir(), "tavolin-page-"));
  cpSync(PAGE_DIR, dir, { recursive: true });
  change(dir);
  const server = await servePage(dir);
  return {
    url: server.url,
    stop: async () => {
      await server.stop();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// Flips 200 bytes spread evenly over the file, keeping its length.
function flipBytes(path) {
  const bytes = readFileSync(path);
  for (let i = 0; i < 200; ++i) {
    bytes[Math.floor((i + 0.5) * bytes.length / 200)] ^= 0xff;
  }
  writeFileSync(path, bytes);
}

// The manifest's digests made again for the packages as they now are: a build that packed
// these bytes.
function repack(dir) {
  const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");
  const path = join(dir, "tavolin-content.json");
  const manifest = JSON.parse(readFileSync(path, "utf8"));
  for (const pkg of manifest.packages) {
    const bytes = readFileSync(join(dir, pkg.name));
    pkg.sha256 = sha256(bytes);
    for (const part of pkg.parts ?? []) {
      part.sha256 = sha256(bytes.subarray(0, part.end));
    }
  }
  writeFileSync(path, JSON.stringify(manifest));
}

const messageOf = (page) => page.evaluate(() => {
  const line = document.getElementById("message");
  return line && !line.hidden ? line.textContent : null;
});

test("a start package or a program that is missing, cut short or damaged is named on the page, and main() never runs", async () => {
  const cases = [
    { name: "missing", change: (dir) => unlinkSync(join(dir, "tavolin-start.data")), says: /tavolin-start\.data \(HTTP 404\)/ },
    { name: "cut short", change: (dir) => truncateSync(join(dir, "tavolin-start.data"), 1000), says: /tavolin-start\.data is cut short/ },
    { name: "200 bytes flipped", change: (dir) => flipBytes(join(dir, "tavolin-start.data")), says: /tavolin-start\.data is damaged/ },
    {
      name: "a program that is not one",
      change: (dir) => writeFileSync(join(dir, "tavolin.wasm"), "<html>a proxy's error page</html>"),
      says: /tavolin\.wasm is damaged/,
    },
    { name: "a program cut short", change: (dir) => truncateSync(join(dir, "tavolin.wasm"), 200000), says: /tavolin\.wasm is damaged/ },
  ];
  for (const c of cases) {
    const server = await damagedPage(c.change);
    const context = await newContext(browser, PHONE);
    try {
      const page = await context.newPage();
      const consoleErrors = [];
      page.on("console", (m) => m.type() === "error" && consoleErrors.push(m.text()));
      await page.goto(server.url);
      await page.waitForFunction(() => document.getElementById("message").hidden === false, null, { timeout: 15000 });
      const message = await messageOf(page);
      assert.match(message, c.says, `${c.name}: ${message}`);
      assert.ok(!message.includes("\n"), "one line");
      assert.ok(consoleErrors.some((line) => c.says.test(line)), `${c.name}: the log: ${consoleErrors}`);
      assert.equal(await page.evaluate(() => window.tavolin === undefined), true, "the program did not start");
    } finally {
      await context.close();
      await server.stop();
    }
  }
});

test("a game package that is missing or damaged is named on the page and in the game's log; the loading waits", async () => {
  const firstWebp = () => {
    const manifest = JSON.parse(readFileSync(join(PAGE_DIR, "tavolin-content.json"), "utf8"));
    return manifest.packages[1].files.find((file) => file.webp);
  };
  const cases = [
    { name: "missing", change: (dir) => unlinkSync(join(dir, "tavolin-game.data")), says: /tavolin-game\.data \(HTTP 404\)/ },
    { name: "200 bytes flipped", change: (dir) => flipBytes(join(dir, "tavolin-game.data")), says: /tavolin-game\.data is damaged/ },
    {
      name: "an image packed damaged",
      change: (dir) => {
        // The package keeps its length; the image's first chunk loses its name.
        const path = join(dir, "tavolin-game.data");
        const bytes = readFileSync(path);
        bytes.write("XXXX", firstWebp().offset + 12, "latin1");
        writeFileSync(path, bytes);
        repack(dir);
      },
      says: new RegExp(`${firstWebp().path.replace(/[.]/g, "\\.")} is damaged`),
    },
  ];
  for (const c of cases) {
    const server = await damagedPage(c.change);
    const context = await newContext(browser, PHONE);
    try {
      const page = await context.newPage();
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      await page.goto(server.url);
      await page.waitForFunction(() => window.tavolin && window.tavolin.stats().firstFrameMs !== null, null, { timeout: 30000 });
      const named = (s) => s.allLog.some((line) => c.says.test(line));
      const shown = await waitForDump(page, (s) => s.popups && s.popups.consent === true);
      await touchTap(page, await findOnPage(page, "btn_agree"));
      const state = await waitForDump(page, (s) => named(shown) || named(s), 15000);
      // A second's worth of frames after the tap: the loading must still be waiting.
      await page.waitForTimeout(1000);
      const message = await messageOf(page);
      assert.match(message ?? "", c.says, `${c.name}: ${message}`);
      const later = await dump(page);
      assert.equal(later.scene, "loading", "the loading waits instead of running on without its files");
      const log = [...state.allLog, ...later.log];
      assert.ok(log.some((line) => /^web: loading step \d+ waits for its files to arrive$/.test(line)), `the log: ${log}`);
      assert.deepEqual(errors, [], `${c.name}: told, not thrown`);
    } finally {
      await context.close();
      await server.stop();
    }
  }
});
