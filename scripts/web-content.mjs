// Packs the game's content for the browser build into two packages and their manifest:
//   tavolin-start.data  what the first screens draw (the loading screen and the consent popup),
//                       fetched beside the program before main();
//   tavolin-game.data   everything else the game reads, fetched once the first has arrived, in
//                       parts in the order of the loading steps that first read them
//                       (content.json's "byLoadingStep"), so that each step can run as soon as
//                       its part is in;
//   tavolin-content.json  each package's SHA-256 and files (path, offset, size and whether
//                       the browser decodes the bytes, WebP, in place of the named PNG), and
//                       the game package's parts (loading step, end offset, the SHA-256 of
//                       the package up to that end).
// Files named in apps/web/content.json's "leftOut" are never drawn or played in the browser
// and are not packed. A PNG is replaced by its WebP (cwebp, lossless mode with near-lossless
// preprocessing) when that is smaller; the engine still asks for "x.png".
//   node scripts/web-content.mjs RESOURCES PLAN OUT_DIR CACHE_DIR
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, readdirSync, renameSync, statSync, writeFileSync } from "node:fs";
import { cpus } from "node:os";
import { dirname, join, posix } from "node:path";
import { promisify } from "node:util";

const run = promisify(execFile);
const [resources, planFile, outDir, cacheDir] = process.argv.slice(2);
if (!cacheDir) {
  console.error("usage: node scripts/web-content.mjs RESOURCES PLAN OUT_DIR CACHE_DIR");
  process.exit(2);
}
const plan = JSON.parse(readFileSync(planFile, "utf8"));
// Near-lossless 60 moves no channel by more than a few levels (PSNR above 50 dB on the sheets)
// and takes a quarter off lossless WebP; -z 9 is the slowest, smallest lossless effort.
const CWEBP_OPTIONS = ["-quiet", "-lossless", "-near_lossless", "60", "-z", "9", "-metadata", "none"];
// The folders the game searches, in its order, for a name without one.
const SEARCH_FOLDERS = ["", "res/", "res/csb/", "res/csb/widget/"];

function listFiles(folder) {
  const found = [];
  for (const entry of readdirSync(join(resources, folder), { withFileTypes: true })) {
    const path = posix.join(folder, entry.name);
    if (entry.isDirectory()) {
      found.push(...listFiles(path));
    } else if (entry.isFile()) {
      found.push(path);
    }
  }
  return found;
}

const leftOut = new Set(plan.leftOut.map((item) => item.file));
const packed = plan.folders.flatMap(listFiles).filter((path) => !leftOut.has(path)).sort();
const packedSet = new Set(packed);

function resolve(name, besideFile) {
  const candidates = [posix.join(posix.dirname(besideFile), name), ...SEARCH_FOLDERS.map((f) => f + name)];
  return candidates.find((path) => packedSet.has(path));
}

// The first screens' layouts and every file they name, through nested layouts and font pages.
function firstScreenFiles() {
  const files = new Set();
  const visit = (path) => {
    if (!path || files.has(path)) {
      return;
    }
    files.add(path);
    const text = readFileSync(join(resources, path), "utf8");
    if (path.endsWith(".fnt")) {
      for (const [, page] of text.matchAll(/^page .*file="([^"]+)"/gm)) {
        visit(resolve(page, path));
      }
      return;
    }
    if (!path.endsWith(".csb")) {
      return;
    }
    const walk = (value) => {
      if (typeof value === "string" && /\.(png|jpg|csb|fnt)$/.test(value)) {
        visit(resolve(value, path));
      } else if (value && typeof value === "object") {
        Object.values(value).forEach(walk);
      }
    };
    walk(JSON.parse(text));
  };
  plan.firstScreens.forEach((path) => visit(resolve(path, "")));
  return files;
}

async function webpOf(path, bytes) {
  const key = createHash("sha256").update(CWEBP_OPTIONS.join(" ")).update(bytes).digest("hex");
  const cached = join(cacheDir, `${key}.webp`);
  if (!existsSync(cached)) {
    const partial = `${cached}.partial`;
    await run("cwebp", [...CWEBP_OPTIONS, join(resources, path), "-o", partial]);
    renameSync(partial, cached);
  }
  return readFileSync(cached);
}

// The bytes each file is packed as, converting several PNGs at a time.
async function packedBytes(paths) {
  const result = new Map();
  const queue = [...paths];
  const worker = async () => {
    for (let path = queue.shift(); path; path = queue.shift()) {
      const bytes = readFileSync(join(resources, path));
      let entry = { bytes, webp: false };
      if (path.endsWith(".png")) {
        const webp = await webpOf(path, bytes);
        if (webp.length < bytes.length) {
          entry = { bytes: webp, webp: true };
        }
      }
      result.set(path, entry);
    }
  };
  await Promise.all(Array.from({ length: Math.max(1, cpus().length >> 1) }, worker));
  return result;
}

// The game package's files in parts, each the files its loading step reads first: a sheet
// brings its image, a folder (a name ending in "/", or "" for all) whatever is left in it.
function partsByLoadingStep(paths) {
  const left = new Set(paths);
  const take = (path) => (left.delete(path) ? [path] : []);
  return plan.byLoadingStep.map(({ step, files }) => {
    const part = [];
    for (const name of files) {
      if (name === "" || name.endsWith("/")) {
        part.push(...[...left].filter((path) => path.startsWith(name)).flatMap(take));
      } else if (name.endsWith(".plist")) {
        const image = JSON.parse(readFileSync(join(resources, name), "utf8")).image;
        part.push(...take(name), ...take(posix.join(posix.dirname(name), image)));
      } else {
        part.push(...take(name));
      }
    }
    return { step, paths: part };
  });
}

// Each part's end carries the SHA-256 of the package up to it, so that the loader can check a
// part as soon as it is in, with one digest running over the whole download; the last is the
// package's own.
function writePackage(name, parts) {
  const files = [];
  const pieces = [];
  const ends = [];
  const digest = createHash("sha256");
  let offset = 0;
  for (const part of parts) {
    for (const path of part.paths) {
      const entry = bytes.get(path);
      files.push({ path: `/${path}`, offset, size: entry.bytes.length, ...(entry.webp ? { webp: true } : {}) });
      pieces.push(entry.bytes);
      digest.update(entry.bytes);
      offset += entry.bytes.length;
    }
    ends.push({ step: part.step, end: offset, sha256: digest.copy().digest("hex") });
  }
  writeFileSync(join(outDir, name), Buffer.concat(pieces));
  return { name, size: offset, sha256: digest.digest("hex"), files, ...(parts.length > 1 ? { parts: ends } : {}) };
}

mkdirSync(outDir, { recursive: true });
mkdirSync(cacheDir, { recursive: true });
const start = firstScreenFiles();
const bytes = await packedBytes(packed);
const game = partsByLoadingStep(packed.filter((p) => !start.has(p)));
const manifest = {
  packages: [
    writePackage("tavolin-start.data", [{ step: 0, paths: packed.filter((p) => start.has(p)) }]),
    writePackage("tavolin-game.data", game),
  ],
};
writeFileSync(join(outDir, "tavolin-content.json"), `${JSON.stringify(manifest)}\n`);
for (const pkg of manifest.packages) {
  console.log(`${pkg.name}: ${pkg.files.length} files, ${pkg.size} bytes`);
}
