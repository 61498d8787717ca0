// The page server (scripts/web-serve.mjs) as a phone's browser meets it: the addresses it
// prints, content types, compression of the program where the browser takes it, and the cache
// headers the service worker relies on (always revalidated, a 304 when unchanged); and as any
// page or program on the network may meet it: bad targets, methods, links, FIFOs and unreadable
// files get an error answer, and the server goes on serving.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import {
  chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync,
} from "node:fs";
import { request } from "node:http";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { after, before, test } from "node:test";
import { brotliDecompressSync, gunzipSync, inflateSync } from "node:zlib";

import { PAGE_DIR, ROOT } from "./harness.mjs";

// Starts the server on `dir` and resolves to { lines, url, running, stop } once it has printed
// its addresses. `through` is a command the server runs under.
async function serve({ dir = PAGE_DIR, options = [], through = [] } = {}) {
  const command = [...through, process.execPath, join(ROOT, "scripts/web-serve.mjs"), dir, "0", ...options];
  const server = spawn(command[0], command.slice(1), { stdio: ["ignore", "pipe", "pipe"] });
  const exited = new Promise((done) => server.once("exit", (code, signal) => done(signal ?? code)));
  const lines = [];
  await new Promise((done, fail) => {
    const input = createInterface({ input: server.stdout });
    input.on("line", (line) => {
      lines.push(line);
      // Everything is printed at once; a moment later nothing more comes.
      setTimeout(done, 200);
    });
    exited.then((code) => fail(new Error(`the server stopped (${code})`)));
  });
  let running = true;
  exited.then(() => { running = false; });
  return {
    lines,
    url: lines[0],
    running: () => running,
    stop: () => { server.kill("SIGTERM"); return exited; },
  };
}
function get(url, headers = {}) {
  return new Promise((done, fail) => {
    request(url, { headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", fail).end();
  });
}

test("by default only this machine's address; with --lan every network address as well", async () => {
  const local = await serve();
  try {
    assert.equal(local.lines.length, 1);
    assert.match(local.lines[0], /^http:\/\/127\.0\.0\.1:\d+\/$/);
  } finally {
    await local.stop();
  }
  const lan = await serve({ options: ["--lan"] });
  try {
    assert.match(lan.lines[0], /^http:\/\/127\.0\.0\.1:\d+\/$/, "this machine first");
    const port = new URL(lan.lines[0]).port;
    for (const line of lan.lines.slice(1)) {
      const url = new URL(line);
      assert.equal(url.port, port);
      assert.notEqual(url.hostname, "127.0.0.1");
      // Reachable on that address, not only printed.
      assert.equal((await get(new URL("index.html", url).href)).status, 200, line);
    }
  } finally {
    await lan.stop();
  }
});

test("types, compression where the browser takes it, and revalidation with 304", async () => {
  const server = await serve();
  const base = server.url;
  try {
    const wasm = readFileSync(join(PAGE_DIR, "tavolin.wasm"));
    const cases = [
      { file: "tavolin.wasm", accept: "gzip, deflate, br", type: "application/wasm", encoding: "br", decode: brotliDecompressSync },
      { file: "tavolin.wasm", accept: "gzip", type: "application/wasm", encoding: "gzip", decode: gunzipSync },
      { file: "tavolin.wasm", accept: "", type: "application/wasm", encoding: undefined, decode: (b) => b },
      { file: "tavolin.js", accept: "gzip, br", type: "text/javascript; charset=utf-8", encoding: "br" },
      { file: "manifest.webmanifest", accept: "gzip", type: "application/manifest+json; charset=utf-8", encoding: "gzip" },
      // Already compressed inside: sent as it is.
      { file: "tavolin-game.data", accept: "gzip, br", type: "application/octet-stream", encoding: undefined },
      { file: "icons/icon-192.png", accept: "gzip, br", type: "image/png", encoding: undefined },
    ];
    for (const c of cases) {
      const answer = await get(base + c.file, { "Accept-Encoding": c.accept });
      const name = `${c.file} (${c.accept || "no encoding"})`;
      assert.equal(answer.status, 200, name);
      assert.equal(answer.headers["content-type"], c.type, name);
      assert.equal(answer.headers["content-encoding"], c.encoding, name);
      assert.equal(answer.headers["cache-control"], "no-cache", name);
      if (c.decode) {
        assert.ok(c.decode(answer.body).equals(wasm), `${name} decodes to the program`);
      }
      const again = await get(base + c.file, { "Accept-Encoding": c.accept, "If-None-Match": answer.headers.etag });
      assert.equal(again.status, 304, `${name} unchanged`);
      assert.equal(again.body.length, 0);
    }
    assert.equal((await get(base + "no-such-file.js")).status, 404);
    assert.notEqual((await get(base + "%2e%2e/%2e%2e/CMakeCache.txt")).status, 200, "nothing outside the folder");
  } finally {
    await server.stop();
  }
});

// One request as written, on a connection of its own: { status, headers, body }. A server that
// neither answers nor closes within five seconds is frozen.
function raw(url, { method = "GET", target, headers = {} }) {
  const { hostname, port } = new URL(url);
  const lines = [`${method} ${target} HTTP/1.1`, `Host: ${hostname}:${port}`, "Connection: close",
    ...Object.entries(headers).map(([name, value]) => `${name}: ${value}`)];
  return new Promise((done, fail) => {
    const socket = connect(Number(port), hostname);
    const chunks = [];
    const timer = setTimeout(() => {
      socket.destroy();
      fail(new Error(`no answer to ${method} ${target}`));
    }, 5000);
    socket.on("data", (chunk) => chunks.push(chunk));
    socket.on("error", (error) => {
      clearTimeout(timer);
      fail(error);
    });
    socket.on("close", () => {
      clearTimeout(timer);
      const answer = Buffer.concat(chunks);
      const end = answer.indexOf("\r\n\r\n");
      const head = answer.subarray(0, end).toString("latin1").split("\r\n");
      const fields = Object.fromEntries(head.slice(1).map((line) => {
        const colon = line.indexOf(":");
        return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
      }));
      const body = answer.subarray(end + 4);
      done({ status: Number(head[0].split(" ")[1]), headers: fields, body: fields["transfer-encoding"] === "chunked" ? unchunked(body) : body });
    });
    socket.write(`${lines.join("\r\n")}\r\n\r\n`);
  });
}

// A chunked body's data: chunks of "SIZE\r\nDATA\r\n" up to one of size 0.
function unchunked(body) {
  const pieces = [];
  for (let at = 0; ;) {
    const line = body.indexOf("\r\n", at);
    const size = parseInt(body.subarray(at, line).toString("latin1"), 16);
    if (!size) {
      return Buffer.concat(pieces);
    }
    pieces.push(body.subarray(line + 2, line + 2 + size));
    at = line + 2 + size + 2;
  }
}

// Text worth compressing, several kilobytes of it.
const PROGRAM = Array.from({ length: 400 }, (_, i) => `function step${i}() { return ${i * 7} % 13; }\n`).join("");

// A page folder with a trap of each kind beside two pages and a program, and a secret outside.
function hostileFolder() {
  const base = mkdtempSync(join(tmpdir(), "tavolin-serve-"));
  const dir = join(base, "page");
  const outside = join(base, "outside");
  mkdirSync(join(dir, "trap", "index.html"), { recursive: true });
  mkdirSync(join(dir, "sub"));
  mkdirSync(outside);
  writeFileSync(join(outside, "secret.txt"), "secret\n");
  writeFileSync(join(dir, "index.html"), "<p>the page</p>\n");
  writeFileSync(join(dir, "sub", "index.html"), "<p>a folder's page</p>\n");
  writeFileSync(join(dir, "program.js"), PROGRAM);
  symlinkSync(join(outside, "secret.txt"), join(dir, "secret.txt"));
  symlinkSync(outside, join(dir, "outside"));
  symlinkSync("index.html", join(dir, "again.html"));
  execFileSync("mkfifo", [join(dir, "pipe.js")]);
  writeFileSync(join(dir, "unreadable.js"), PROGRAM);
  chmodSync(join(dir, "unreadable.js"), 0o000);
  return { base, dir };
}

let folder;
let hostile;
before(async () => {
  folder = hostileFolder();
  // Root reads every file whatever its mode, unless it gives up the capabilities that allow it.
  const through = process.getuid() === 0 ? ["setpriv", "--bounding-set=-dac_override,-dac_read_search"] : [];
  hostile = await serve({ dir: folder.dir, through });
});
after(async () => {
  await hostile?.stop();
  rmSync(folder.base, { recursive: true, force: true });
});

test("bad targets, other methods, links, FIFOs and unreadable files get an error; the server goes on", async () => {
  const page = "<p>the page</p>\n";
  const cases = [
    // Malformed escapes and targets a URL parser refuses: any page can send them (<img src>).
    { target: "/%ff", status: 400 },
    { target: "/%", status: 400 },
    { target: "/a%2", status: 400 },
    { target: "http://[/", status: 400 },
    { target: "//[::1", status: 400 },
    { target: "/index.html%00.js", status: 400 },
    { target: "*", status: 404 },
    // Out of the folder by dots, by a link to a file or through a linked folder.
    { target: "/a%2f..%2f..%2foutside%2fsecret.txt", status: 403 },
    { target: "/%2e%2e/%2e%2e/outside/secret.txt", status: 404 },
    { target: "/secret.txt", status: 404 },
    { target: "/outside/secret.txt", status: 404 },
    // Regular files only: a link inside the folder, a FIFO (which would block its reader), a
    // folder named index.html, a file that cannot be read.
    { target: "/again.html", status: 404 },
    { target: "/pipe.js", status: 404 },
    { target: "/trap/", status: 404 },
    { target: "/trap/index.html", status: 404 },
    { target: "/unreadable.js", status: 403 },
    { target: "/index.html/", status: 404 },
    // Only reading.
    ...["POST", "PUT", "DELETE", "PATCH", "OPTIONS"].map((method) => ({ method, target: "/index.html", status: 405 })),
    // What is served.
    { target: "/", status: 200, body: page },
    { target: "/index.html?v=2#top", status: 200, body: page },
    { target: "http://127.0.0.1/index.html", status: 200, body: page },
    { target: "/sub", status: 200, body: "<p>a folder's page</p>\n" },
    { target: "/sub/", status: 200, body: "<p>a folder's page</p>\n" },
    { method: "HEAD", target: "/index.html", status: 200, body: "" },
  ];
  for (const c of cases) {
    const name = `${c.method ?? "GET"} ${c.target}`;
    const answer = await raw(hostile.url, c);
    assert.equal(answer.status, c.status, name);
    if (c.body !== undefined) {
      assert.equal(answer.body.toString(), c.body, name);
    } else {
      assert.ok(!answer.body.includes("secret") && !answer.body.includes("the page") && !answer.body.includes("step1"),
                `${name} gives nothing away: ${answer.body}`);
    }
    if (c.status === 405) {
      assert.equal(answer.headers.allow, "GET, HEAD", name);
    }
    assert.ok(hostile.running(), `the server is still running after ${name}`);
    assert.equal((await raw(hostile.url, { target: "/index.html" })).status, 200, `served after ${name}`);
  }
});

test("the encoding is the best one the browser accepts: q=0 refuses one, and only exact names count", async () => {
  const decoders = { br: brotliDecompressSync, gzip: gunzipSync, deflate: inflateSync };
  const cases = [
    { accept: "gzip, deflate, br", encoding: "br" },
    { accept: "gzip", encoding: "gzip" },
    { accept: "deflate", encoding: "deflate" },
    { accept: "br;q=0, gzip", encoding: "gzip" },
    { accept: "gzip;q=1, br;q=0.5", encoding: "gzip" },
    { accept: "gzip;q=0", encoding: undefined },
    { accept: "br;q=0, gzip;q=0.0", encoding: undefined },
    { accept: "x-br", encoding: undefined },
    { accept: "x-br, gzip", encoding: "gzip" },
    { accept: "brotli, gzips", encoding: undefined },
    { accept: "identity", encoding: undefined },
    { accept: "", encoding: undefined },
  ];
  for (const c of cases) {
    const answer = await raw(hostile.url, { target: "/program.js", headers: c.accept ? { "Accept-Encoding": c.accept } : {} });
    const name = `Accept-Encoding: ${c.accept}`;
    assert.equal(answer.status, 200, name);
    assert.equal(answer.headers["content-encoding"], c.encoding, name);
    assert.equal(answer.headers.vary, "Accept-Encoding", name);
    const body = c.encoding ? decoders[c.encoding](answer.body) : answer.body;
    assert.equal(body.toString(), PROGRAM, `${name} decodes to the file`);
  }
});

test("If-None-Match: a list, a weak tag or * revalidates; another tag, or the file changed, sends it again", async () => {
  const path = join(folder.dir, "changing.js");
  writeFileSync(path, PROGRAM);
  const first = await raw(hostile.url, { target: "/changing.js" });
  const tag = first.headers.etag;
  assert.ok(tag, "an ETag");
  const strong = tag.replace(/^W\//, "");
  const cases = [
    { ifNoneMatch: tag, status: 304 },
    { ifNoneMatch: strong, status: 304 },
    { ifNoneMatch: `"other", ${tag}`, status: 304 },
    { ifNoneMatch: `W/"other",${strong}`, status: 304 },
    { ifNoneMatch: "*", status: 304 },
    { ifNoneMatch: '"other"', status: 200 },
    { ifNoneMatch: `${strong.slice(0, -1)}x"`, status: 200 },
  ];
  for (const c of cases) {
    const answer = await raw(hostile.url, { target: "/changing.js", headers: { "If-None-Match": c.ifNoneMatch } });
    assert.equal(answer.status, c.status, `If-None-Match: ${c.ifNoneMatch}`);
    assert.equal(answer.body.length, c.status === 304 ? 0 : PROGRAM.length, `If-None-Match: ${c.ifNoneMatch}`);
  }
  const changed = `${PROGRAM}// the next build\n`;
  writeFileSync(path, changed);
  const again = await raw(hostile.url, { target: "/changing.js", headers: { "If-None-Match": tag, "Accept-Encoding": "br" } });
  assert.equal(again.status, 200, "a changed file is sent again");
  assert.notEqual(again.headers.etag, tag);
  assert.equal(brotliDecompressSync(again.body).toString(), changed, "compressed from the new file");
});
