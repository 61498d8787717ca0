// The page server (scripts/web-serve.mjs) as a phone's browser meets it: the addresses it
// prints, content types, compression of the program where the browser takes it, and the cache
// headers the service worker relies on (always revalidated, a 304 when unchanged).
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { request } from "node:http";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { test } from "node:test";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { PAGE_DIR, ROOT } from "./harness.mjs";

// Starts the server and resolves to { lines, stop } once it has printed its addresses.
async function serve(...options) {
  const server = spawn(process.execPath, [join(ROOT, "scripts/web-serve.mjs"), PAGE_DIR, "0", ...options], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  const lines = [];
  await new Promise((done, fail) => {
    const input = createInterface({ input: server.stdout });
    input.on("line", (line) => {
      lines.push(line);
      // Everything is printed at once; a moment later nothing more comes.
      setTimeout(done, 200);
    });
    server.once("exit", (code) => fail(new Error(`the server stopped (${code})`)));
  });
  return { lines, stop: () => new Promise((done) => { server.once("exit", done); server.kill("SIGTERM"); }) };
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
  const lan = await serve("--lan");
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
  const base = server.lines[0];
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
