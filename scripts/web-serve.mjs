// Serves a folder of the web build and prints its addresses, the first on the first line.
//   node scripts/web-serve.mjs DIR [PORT] [--lan]
// PORT 0 (the default) takes a free one. By default only this machine can reach it
// (127.0.0.1); --lan listens on every network address of the machine as well and prints each,
// for a phone on the same network. Files only, no listing. Text and the program (html, js,
// wasm, json) go out gzip- or brotli-compressed when the browser takes it; every answer carries
// an ETag and "no-cache", so a browser (and the service worker's install) asks again each time
// and gets a short 304 when nothing changed.
import { createServer } from "node:http";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";
import { promisify } from "node:util";
import { brotliCompress, constants, gzip } from "node:zlib";

const args = process.argv.slice(2);
const lan = args.includes("--lan");
const [dir, portText] = args.filter((arg) => arg !== "--lan");
const root = resolve(dir ?? ".");
const port = Number(portText ?? 0);
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".webp": "image/webp",
  ".svg": "image/svg+xml",
  ".txt": "text/plain; charset=utf-8",
};
// Worth compressing; the content packages are mostly WebP, JPEG and MP3 already.
const COMPRESSIBLE = new Set([".html", ".js", ".mjs", ".wasm", ".json", ".webmanifest", ".css", ".svg", ".txt"]);

const brotli = promisify(brotliCompress);
const gzipped = promisify(gzip);

// path -> a promise of { key, encodings: { identity, gzip, br } }, made once per version of the
// file (brotli's best quality takes a second for the program, so it is made ahead).
const bodies = new Map();

function bodyOf(path, stats) {
  const key = `${stats.size}-${Math.round(stats.mtimeMs)}`;
  const known = bodies.get(path);
  if (known && known.key === key) {
    return known.body;
  }
  const identity = readFileSync(path);
  const body = !COMPRESSIBLE.has(extname(path))
    ? Promise.resolve({ key, encodings: { identity } })
    : Promise.all([
      brotli(identity, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: identity.length } }),
      gzipped(identity, { level: 9 }),
    ]).then(([br, gz]) => ({ key, encodings: { identity, br, gzip: gz } }));
  bodies.set(path, { key, body });
  return body;
}

function warmUp(folder) {
  const made = [];
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) {
      made.push(warmUp(path));
    } else if (entry.isFile()) {
      made.push(bodyOf(path, statSync(path)));
    }
  }
  return Promise.all(made);
}

function chooseEncoding(request, body) {
  const accepted = String(request.headers["accept-encoding"] ?? "");
  for (const encoding of ["br", "gzip"]) {
    if (body.encodings[encoding] && new RegExp(`\\b${encoding}\\b`).test(accepted)) {
      return encoding;
    }
  }
  return "identity";
}

const server = createServer(async (request, response) => {
  const url = new URL(request.url, "http://127.0.0.1");
  let path = normalize(join(root, decodeURIComponent(url.pathname)));
  if (path !== root && !path.startsWith(root + sep)) {
    response.writeHead(403).end();
    return;
  }
  let stats;
  try {
    stats = statSync(path);
    if (stats.isDirectory()) {
      path = join(path, "index.html");
      stats = statSync(path);
    }
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    return;
  }
  const body = await bodyOf(path, stats);
  const encoding = chooseEncoding(request, body);
  const etag = `"${body.key}-${encoding}"`;
  const headers = {
    "Cache-Control": "no-cache",
    ETag: etag,
    Vary: "Accept-Encoding",
  };
  if (request.headers["if-none-match"] === etag) {
    response.writeHead(304, headers).end();
    return;
  }
  const bytes = body.encodings[encoding];
  response.writeHead(200, {
    ...headers,
    "Content-Type": types[extname(path)] ?? "application/octet-stream",
    "Content-Length": bytes.length,
    ...(encoding === "identity" ? {} : { "Content-Encoding": encoding }),
  });
  response.end(request.method === "HEAD" ? undefined : bytes);
});

// This machine first, then the addresses other machines on the network reach it by.
function addresses(listening) {
  const found = ["127.0.0.1"];
  if (lan) {
    for (const entries of Object.values(networkInterfaces())) {
      for (const entry of entries ?? []) {
        if (!entry.internal && entry.family === "IPv4") {
          found.push(entry.address);
        }
      }
    }
  }
  return found.map((address) => `http://${address}:${listening}/`);
}

await warmUp(root);
server.listen(port, lan ? "0.0.0.0" : "127.0.0.1", () => {
  const listed = addresses(server.address().port);
  console.log(listed.join("\n"));
  if (lan && listed.length === 1) {
    console.error("web-serve: this machine has no network address other than 127.0.0.1");
  }
});
for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, () => {
    server.closeAllConnections();
    server.close(() => process.exit(0));
  });
}
