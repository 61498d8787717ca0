// Debian's Firefox ESR driven by puppeteer-core over WebDriver BiDi, behind the calls the browser
// tests make of playwright's chromium: contexts with a device, pages with evaluate, waits, keys,
// the mouse, screenshots and offline mode, and fingers. Headless Firefox has no WebGL on these
// machines, so it runs headed on a private X server, with a private sound server whose null sink
// lets its AudioContext start. A touch device's coarse pointer and touch events are preferences of
// the whole browser, so touch pages and mouse pages get a Firefox each, started when first asked.
import { spawn } from "node:child_process";
import { mkdtempSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import puppeteer from "puppeteer-core";

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Children that must not outlive the test process, whatever ends it.
const children = new Set();
process.on("exit", () => {
  for (const child of children) {
    child.kill("SIGKILL");
  }
});

function start(command, args, options) {
  const child = spawn(command, args, options);
  children.add(child);
  child.once("exit", () => children.delete(child));
  return child;
}

function stop(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) {
    return Promise.resolve();
  }
  return new Promise((done) => {
    child.once("exit", done);
    child.kill("SIGTERM");
  });
}

// An X server on a free display; resolves to { display, process }.
async function startXvfb() {
  // Its complaints about the displays it finds taken, on the way to a free one, are left out.
  const server = start("Xvfb", ["-displayfd", "3", "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
                       { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = await new Promise((done, fail) => {
    server.stdio[3].once("data", (data) => done(`:${data.toString().trim()}`));
    server.once("exit", (code) => fail(new Error(`Xvfb stopped (${code})`)));
  });
  return { display, process: server };
}

// A PulseAudio server of our own, with only a null sink, listening on a socket in `folder`.
async function startPulseAudio(folder) {
  const socket = join(folder, "pulse-native");
  const env = { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder, XDG_CONFIG_HOME: folder, PULSE_RUNTIME_PATH: folder };
  const server = start("pulseaudio", [
    "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
    "--log-level=error", "-L", "module-null-sink",
    "-L", `module-native-protocol-unix auth-anonymous=1 socket=${socket}`,
  ], { env, stdio: ["ignore", "ignore", "inherit"] });
  for (const deadline = Date.now() + 10000; ;) {
    try {
      statSync(socket);
      return { server: `unix:${socket}`, process: server };
    } catch {
      if (Date.now() > deadline || server.exitCode !== null) {
        throw new Error("pulseaudio did not open its socket");
      }
      await sleep(50);
    }
  }
}

const TOUCH_PREFERENCES = {
  "dom.w3c_touch_events.enabled": 1,
  // Coarse and without hover, as a phone's finger (the pointer media queries).
  "ui.primaryPointerCapabilities": 1,
  "ui.allPointerCapabilities": 1,
};

// Playwright's key names with modifiers ("Shift+Tab") as puppeteer's downs and ups.
async function pressKey(keyboard, combination) {
  const keys = combination.split("+");
  const key = keys.pop();
  for (const modifier of keys) {
    await keyboard.down(modifier);
  }
  await keyboard.press(key);
  for (const modifier of keys.reverse()) {
    await keyboard.up(modifier);
  }
}

class FirefoxPage {
  engine = "firefox";

  constructor(page, context) {
    this.page = page;
    this.owner = context;
    this.mouse = page.mouse;
    this.keyboard = {
      press: (key) => pressKey(page.keyboard, key),
      type: (text) => page.keyboard.type(text),
      // As an input method commits it: into the focused field, one character at a time.
      insertText: async (text) => {
        for (const character of text) {
          await page.keyboard.sendCharacter(character);
        }
      },
    };
  }

  context() {
    return this.owner;
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  waitForFunction(fn, arg, { timeout = 30000, polling = "raf" } = {}) {
    return this.page.waitForFunction(fn, { timeout, polling }, arg);
  }

  waitForTimeout(ms) {
    return sleep(ms);
  }

  goto(url) {
    return this.page.goto(url, { waitUntil: "load" });
  }

  reload() {
    return this.page.reload({ waitUntil: "load" });
  }

  // Firefox also reports what its image decoder and style sheets complain of ("Image corrupt or
  // truncated.") as script errors, with no script frame; a page error here is, as in chromium,
  // what the page's scripts threw.
  on(event, listener) {
    if (event === "pageerror") {
      this.page.on(event, (error) => /\n\s+at /.test(error.stack ?? "") && listener(error));
    } else {
      this.page.on(event, listener);
    }
  }

  setViewportSize({ width, height }) {
    return this.page.setViewport({ ...this.page.viewport(), width, height });
  }

  setOffline(offline) {
    return this.page.setOfflineMode(offline);
  }

  screenshot(options) {
    return this.page.screenshot(options);
  }

  close() {
    this.owner.pages.delete(this);
    return this.page.close();
  }

  // Fingers through WebDriver BiDi's touch actions: down(points), move(points), up(); a point
  // is { x, y, id }.
  fingers() {
    const handles = new Map();
    return {
      down: async (points) => {
        for (const point of points) {
          handles.set(point.id, await this.page.touchscreen.touchStart(point.x, point.y));
        }
      },
      move: async (points) => {
        for (const point of points) {
          await handles.get(point.id).move(point.x, point.y);
        }
      },
      up: async () => {
        for (const handle of handles.values()) {
          await handle.end();
        }
        handles.clear();
      },
    };
  }

  // Resolves to the path of the file that `action` makes the page download.
  async download(action) {
    const folder = this.owner.browser.downloads;
    const before = new Set(readdirSync(folder));
    await action();
    for (const deadline = Date.now() + 15000; ;) {
      const done = readdirSync(folder).filter((name) => !before.has(name) && !name.endsWith(".part"));
      const pending = readdirSync(folder).some((name) => name.endsWith(".part"));
      if (done.length > 0 && !pending) {
        return join(folder, done[0]);
      }
      if (Date.now() > deadline) {
        throw new Error(`no download arrived in ${folder}`);
      }
      await sleep(50);
    }
  }
}

class FirefoxContext {
  constructor(browser, context, device) {
    this.browser = browser;
    this.context = context;
    this.device = device;
    this.initScripts = [];
    this.pages = new Set();
  }

  addInitScript(script) {
    this.initScripts.push(script);
  }

  async newPage() {
    const page = await this.context.newPage();
    const { viewport, hasTouch = false, isMobile = false, deviceScaleFactor = 1 } = this.device;
    await page.setViewport({ ...viewport, hasTouch, isMobile, deviceScaleFactor });
    for (const script of this.initScripts) {
      await page.evaluateOnNewDocument(script);
    }
    const wrapped = new FirefoxPage(page, this);
    this.pages.add(wrapped);
    return wrapped;
  }

  async setOffline(offline) {
    for (const page of this.pages) {
      await page.setOffline(offline);
    }
  }

  close() {
    return this.context.close();
  }
}

// One Firefox on the shared X and sound servers, with the touch preferences or without.
function launchFirefox(executablePath, servers, touch, downloads) {
  return puppeteer.launch({
    browser: "firefox",
    executablePath,
    headless: false,
    env: { ...process.env, DISPLAY: servers.display, PULSE_SERVER: servers.pulse, MOZ_CRASHREPORTER_DISABLE: "1" },
    extraPrefsFirefox: {
      ...(touch ? TOUCH_PREFERENCES : {}),
      "browser.download.dir": downloads,
      "browser.download.folderList": 2,
      "browser.download.useDownloadDir": true,
      "browser.download.always_ask_before_handling_new_types": false,
      "browser.download.start_downloads_in_tmp_dir": false,
    },
  });
}

export class FirefoxBrowser {
  engine = "firefox";

  static async launch(executablePath) {
    const browser = new FirefoxBrowser();
    browser.executablePath = executablePath;
    browser.folder = mkdtempSync(join(tmpdir(), "tavolin-firefox-"));
    browser.downloads = mkdtempSync(join(browser.folder, "downloads-"));
    const x = await startXvfb();
    const pulse = await startPulseAudio(browser.folder);
    browser.processes = [x.process, pulse.process];
    browser.servers = { display: x.display, pulse: pulse.server };
    return browser;
  }

  constructor() {
    this.instances = new Map();
  }

  instance(touch) {
    if (!this.instances.has(touch)) {
      this.instances.set(touch, launchFirefox(this.executablePath, this.servers, touch, this.downloads));
    }
    return this.instances.get(touch);
  }

  async newContext(device) {
    const firefox = await this.instance(Boolean(device.hasTouch));
    return new FirefoxContext(this, await firefox.createBrowserContext(), device);
  }

  // Every Firefox started, then the servers, even when a Firefox never came up.
  async close() {
    const instances = [...this.instances.values()];
    this.instances.clear();
    try {
      for (const instance of await Promise.allSettled(instances)) {
        await instance.value?.close();
      }
    } finally {
      for (const child of this.processes) {
        await stop(child);
      }
      rmSync(this.folder, { recursive: true, force: true });
    }
  }
}
