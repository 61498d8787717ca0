// Serves a folder of the web build and prints its addresses, the first on the first line.
//   node scripts/web-serve.mjs DIR [PORT] [--lan]
// PORT 0 (the default) takes a free one. By default only this machine can reach it
// (127.0.0.1); --lan listens on every network address of the machine as well and prints each,
// for a phone on the same network. Regular files inside the folder only, GET and HEAD only, no
// listing. Text and the program (html, js, wasm, json) go out brotli- or gzip-compressed as the
// browser's Accept-Encoding allows; every answer carries an ETag and "no-cache", so a browser
// (and the service worker's install) asks again each time and gets a short 304 when nothing
// changed. `send` and `compression` (scripts/package.json) speak HTTP; which file a request may
// have is decided here, since both would follow a link out of the folder or open a FIFO.
import { accessSync, constants as files, lstatSync, realpathSync } from "node:fs";
import { createServer } from "node:http";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, relative, resolve, sep } from "node:path";
import { constants } from "node:zlib";

import compression from "compression";
import send from "send";

const args = process.argv.slice(2);
const lan = args.includes("--lan");
const [dir, portText] = args.filter((arg) => arg !== "--lan");
const root = realpathSync(resolve(dir ?? "."));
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
const COMPRESSIBLE = new Set([".html", ".js", ".mjs", ".wasm", ".json", ".webmanifest", ".css", ".svg", ".txt"]
  .map((extension) => types[extension]));

// Compressed for each answer, so that a changed file is never sent stale. Quality 5 takes 15 ms
// for the program and sends 13% more than the slowest quality 11, which takes a second.
const compress = compression({
  filter: (request, response) => COMPRESSIBLE.has(response.getHeader("Content-Type")),
  threshold: 0,
  brotli: { params: { [constants.BROTLI_PARAM_QUALITY]: 5 } },
});

class Refusal extends Error {
  constructor(status) {
    super(String(status));
    this.status = status;
  }
}

// The folder's own path of a request target, still percent-encoded: "/a/b.js" from
// "/a/b.js?x" or "http://host/a/b.js". A target a URL parser refuses ("http://[/", "//[::1",
// which reads as a host) or that is neither a path nor an http address is a bad request.
function pathOf(target) {
  let url;
  try {
    url = new URL(target, "http://127.0.0.1");
  } catch {
    throw new Refusal(400);
  }
  if (url.protocol !== "http:" && url.protocol !== "https:") {
    throw new Refusal(400);
  }
  return url.pathname;
}

function decoded(path) {
  try {
    const text = decodeURIComponent(path);
    if (!text.includes("\0")) {
      return text;
    }
  } catch {
    // A malformed escape ("/%ff", "/%", "/a%2").
  }
  throw new Refusal(400);
}

// The regular file inside the folder that `path` names (a folder: its index.html), relative
// to the folder and percent-encoded for `send`. Links, FIFOs, devices, sockets and anything
// that cannot be looked at are not found; a file this process may not read is forbidden.
function fileOf(path) {
  let file = normalize(join(root, decoded(path)));
  if (file !== root && !file.startsWith(root + sep)) {
    throw new Refusal(403);
  }
  try {
    let stats = lstatSync(file);
    if (stats.isDirectory()) {
      file = join(file, "index.html");
      stats = lstatSync(file);
    }
    // A folder on the way may itself be a link.
    if (!stats.isFile() || !realpathSync(file).startsWith(root + sep)) {
      throw new Refusal(404);
    }
  } catch (error) {
    throw error instanceof Refusal ? error : new Refusal(404);
  }
  try {
    accessSync(file, files.R_OK);
  } catch {
    throw new Refusal(403);
  }
  return `/${relative(root, file).split(sep).map(encodeURIComponent).join("/")}`;
}

function refuse(response, status, headers = {}) {
  // Whatever `send` had set for the file (its length, its tag) is not this answer's.
  for (const name of response.getHeaderNames()) {
    response.removeHeader(name);
  }
  response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", ...headers });
  response.end(`${status}\n`);
}

const server = createServer((request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    refuse(response, 405, { Allow: "GET, HEAD" });
    return;
  }
  let file;
  try {
    file = fileOf(pathOf(request.url));
  } catch (error) {
    refuse(response, error.status ?? 500);
    return;
  }
  compress(request, response, () => {
    send(request, file, { root, dotfiles: "allow", index: false, acceptRanges: false, cacheControl: false, lastModified: false })
      .on("headers", (answer, path) => {
        answer.setHeader("Content-Type", types[extname(path)] ?? "application/octet-stream");
        answer.setHeader("Cache-Control", "no-cache");
      })
      // The file went away or cannot be read after all: its status, and the server goes on.
      .on("error", (error) => {
        if (response.headersSent) {
          response.destroy();
        } else {
          refuse(response, error.status ?? 500);
        }
      })
      .pipe(response);
  });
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
