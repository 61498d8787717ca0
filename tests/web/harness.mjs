// What the browser tests share: the built page served on 127.0.0.1, the browser (Debian's
// chromium driven by playwright-core, or with TAVOLIN_BROWSER=firefox Debian's Firefox ESR driven
// by puppeteer-core, firefox.mjs), phone and desktop pages, fingers, pixels read back from the
// canvas, and screenshots kept in test-artifacts/web/ (test-artifacts/web/firefox/ for Firefox).
// The tests call these functions and the pages' evaluate, waits, keys and mouse, the same in
// both engines; what one engine cannot do is asked through `engineLacks`.
import { spawn } from "node:child_process";
import { accessSync, constants, mkdirSync } from "node:fs";
import { delimiter, dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { FirefoxBrowser } from "./firefox.mjs";

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const PAGE_DIR = process.env.TAVOLIN_WEB_DIR ?? join(ROOT, "build/web/apps/web");
export const ENGINE = process.env.TAVOLIN_BROWSER ?? "chromium";
if (!["chromium", "firefox"].includes(ENGINE)) {
  throw new Error(`TAVOLIN_BROWSER is ${ENGINE}: chromium or firefox`);
}
export const ARTIFACTS = join(ROOT, "test-artifacts/web", ENGINE === "firefox" ? "firefox" : "");

// What an engine cannot do here, by name; a test that needs it says so and leaves it out.
const LACKS = {
  chromium: {},
  firefox: {
    devtools: "Firefox speaks WebDriver BiDi, not the DevTools protocol",
    throttling: "WebDriver BiDi shapes no network line, it only goes offline",
    vibrate: "Firefox has no navigator.vibrate",
    installability: "Firefox reports no installability of a web app",
  },
};

export function engineLacks(feature) {
  return LACKS[ENGINE][feature] ?? null;
}

// A phone held upright, and a desktop window wider than the game.
export const PHONE = { viewport: { width: 492, height: 844 }, hasTouch: true, isMobile: true };
export const DESKTOP = { viewport: { width: 1280, height: 800 }, hasTouch: false };

const CHROMIUM_ARGS = [
  "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--disable-quic", "--enable-unsafe-swiftshader",
];

// Serves the page folder (or another); resolves to { url, stop }.
export async function servePage(dir = PAGE_DIR) {
  const server = spawn(process.execPath, [join(ROOT, "scripts/web-serve.mjs"), dir, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const firstLine = await new Promise((done, fail) => {
    createInterface({ input: server.stdout }).once("line", done);
    server.once("exit", (code) => fail(new Error(`the page server stopped (${code})`)));
  });
  return {
    url: firstLine.trim(),
    stop: () => new Promise((done) => {
      server.once("exit", done);
      server.kill("SIGTERM");
    }),
  };
}

// The program on PATH (Debian's), unless the environment variable names another.
function programPath(name, variable) {
  if (process.env[variable]) {
    return process.env[variable];
  }
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    const candidate = join(folder, name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // Not in this folder.
    }
  }
  throw new Error(`no ${name} on PATH (scripts/install-packages.sh installs it)`);
}

// The page served and the browser started before a test file's first test, both stopped after its
// last; `use` receives the server and the browser.
export function servePageAndBrowser(use) {
  let server;
  let browser;
  before(async () => {
    server = await servePage();
    browser = await launchBrowser();
    use(server, browser);
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });
}

export function launchBrowser() {
  if (ENGINE === "firefox") {
    return FirefoxBrowser.launch(programPath("firefox-esr", "FIREFOX"));
  }
  return chromium.launch({ executablePath: programPath("chromium", "CHROMIUM"), args: CHROMIUM_ARGS });
}

// Records what the page does with sound and vibration, from before the game's first line. A
// browser without vibration keeps without it, as a player's would.
function recordPlatformCalls() {
  window.__calls = { vibrate: [], soundsStarted: 0, audioResumed: 0, audioSuspended: 0 };
  window.__audioContexts = [];
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      window.__audioContexts.push(this);
    }
  };
  if (typeof navigator.vibrate === "function") {
    navigator.vibrate = (pattern) => {
      window.__calls.vibrate.push(pattern);
      return true;
    };
  }
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.__calls.soundsStarted += 1;
    return start.apply(this, args);
  };
  const resume = AudioContext.prototype.resume;
  AudioContext.prototype.resume = function (...args) {
    window.__calls.audioResumed += 1;
    return resume.apply(this, args);
  };
  const suspend = AudioContext.prototype.suspend;
  AudioContext.prototype.suspend = function (...args) {
    window.__calls.audioSuspended += 1;
    return suspend.apply(this, args);
  };
}

export async function newContext(browser, device) {
  const context = await browser.newContext(device);
  await context.addInitScript(recordPlatformCalls);
  return context;
}

// Opens the page (query: "?demo" for the backend's scene) and waits for its first frame.
// Fails on any error the page throws.
export async function openPage(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(url);
  await waitForFirstFrame(page);
  return page;
}

export async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.tavolin && window.tavolin.stats().firstFrameMs !== null,
                             null, { timeout: 30000 });
}

export function dump(page) {
  return page.evaluate(() => window.tavolin.dump());
}

// Dumps until `until` accepts one, which then carries the log lines and sounds of every dump
// taken on the way (allLog, allSounds, allRequests).
export async function waitForDump(page, until, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  const log = [];
  const sounds = [];
  const requests = [];
  for (;;) {
    const state = await dump(page);
    log.push(...state.log);
    sounds.push(...state.sounds);
    requests.push(...(state.requests ?? []));
    state.allLog = log;
    state.allSounds = sounds;
    state.allRequests = requests;
    if (until(state)) {
      return state;
    }
    if (Date.now() > deadline) {
      throw new Error(`the page never reached the state; last dump: ${JSON.stringify(state)}`);
    }
    await page.waitForTimeout(50);
  }
}

export function nextFrame(page) {
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
}

export function toPage(page, world) {
  return page.evaluate(([x, y]) => window.tavolin.toPage(x, y), [world.x, world.y]);
}

export async function findOnPage(page, name) {
  const world = await page.evaluate((n) => window.tavolin.find(n), name);
  if (!world) {
    throw new Error(`no visible node named ${name}`);
  }
  return toPage(page, world);
}

// Fingers on the page: down(points), move(points) and up(), a point being { x, y, id }. Chromium
// takes them through the DevTools protocol, Firefox through WebDriver BiDi's touch actions.
async function fingersOn(page) {
  if (page.engine === "firefox") {
    return page.fingers();
  }
  const cdp = await page.context().newCDPSession(page);
  const send = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  return {
    down: (points) => send("touchStart", points),
    move: (points) => send("touchMove", points),
    up: async () => {
      await send("touchEnd", []);
      await cdp.detach();
    },
  };
}

// A finger down at `from`, `steps` moves one frame apart, and up at `to`. `fingers` > 1 puts
// further fingers down beside the first, which move with it.
export async function touchDrag(page, from, to, { steps = 10, fingers = 1 } = {}) {
  const hand = await fingersOn(page);
  const points = (at) => Array.from({ length: fingers }, (_, i) => ({ x: at.x + i * 90, y: at.y, id: i }));
  await hand.down(points(from));
  await nextFrame(page);
  for (let i = 1; i <= steps; ++i) {
    const at = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await hand.move(points(at));
    await nextFrame(page);
  }
  await hand.up();
}

export async function touchTap(page, at) {
  const hand = await fingersOn(page);
  await hand.down([{ x: at.x, y: at.y, id: 0 }]);
  await nextFrame(page);
  await hand.up();
  await nextFrame(page);
}

// Runs `action`, which makes the page download a file; resolves to the file's path and the
// name the page suggested.
export async function download(page, action) {
  if (page.engine === "firefox") {
    const path = await page.download(action);
    return { path, suggestedName: path.split("/").pop() };
  }
  const [file] = await Promise.all([page.waitForEvent("download"), action()]);
  return { path: await file.path(), suggestedName: file.suggestedFilename() };
}

export async function mouseDrag(page, from, to, steps = 10) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await nextFrame(page);
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    await nextFrame(page);
  }
  await page.mouse.up();
  await nextFrame(page);
}

// The canvas's colour [r, g, b] under each page point, as the player sees it.
export function pixelsAt(page, points) {
  return page.evaluate((at) => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext("2d");
    context.drawImage(canvas, 0, 0);
    return at.map(({ x, y }) => {
      const px = Math.floor((x - box.left) * canvas.width / box.width);
      const py = Math.floor((y - box.top) * canvas.height / box.height);
      return Array.from(context.getImageData(px, py, 1, 1).data.slice(0, 3));
    });
  }, points);
}

export function closeTo(actual, expected, tolerance = 6) {
  return actual.length === expected.length &&
         actual.every((value, i) => Math.abs(value - expected[i]) <= tolerance);
}

export async function screenshot(page, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTIFACTS, `${name}.png`) });
}
