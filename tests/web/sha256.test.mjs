// The content loader's SHA-256 (engine/backend/web/sha256.js) against node's, for the lengths
// where padding changes shape (55/56 bytes left in the last block need one or two more blocks)
// and fed in pieces of every kind a download brings: bytes one at a time, pieces that straddle
// blocks, one whole buffer; with the digest read along the way, as the loader reads it at the
// end of each part.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { createContext, runInContext } from "node:vm";

const ROOT = join(fileURLToPath(import.meta.url), "../../..");
const scope = createContext({});
runInContext(readFileSync(join(ROOT, "engine/backend/web/sha256.js"), "utf8"), scope);
const { TavolinSha256 } = scope;

const expected = (bytes) => createHash("sha256").update(bytes).digest("hex");

// Deterministic bytes of every value.
function bytesOf(length, seed) {
  const bytes = new Uint8Array(length);
  let x = seed;
  for (let i = 0; i < length; ++i) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    bytes[i] = x >>> 24;
  }
  return bytes;
}

test("known digests", () => {
  const cases = [
    { text: "", hex: "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
    { text: "abc", hex: "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
    {
      text: "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
      hex: "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
    },
  ];
  for (const c of cases) {
    const digest = new TavolinSha256();
    digest.update(new TextEncoder().encode(c.text));
    assert.equal(digest.hex(), c.hex, JSON.stringify(c.text));
  }
});

test("any length fed in any pieces, with the digest read along the way, matches node's", () => {
  const lengths = [1, 54, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4096, 65537];
  const feedings = {
    whole: (length) => [length],
    "one byte at a time": (length) => Array(length).fill(1),
    "pieces of 63": (length) => Array.from({ length: Math.ceil(length / 63) }, (_, i) => Math.min(63, length - i * 63)),
    "pieces of 1 to 200": (length) => {
      const sizes = [];
      for (let left = length, i = 0; left > 0; ++i) {
        const size = Math.min(left, 1 + (i * 37) % 200);
        sizes.push(size);
        left -= size;
      }
      return sizes;
    },
  };
  for (const length of lengths) {
    const bytes = bytesOf(length, length);
    for (const [name, sizesOf] of Object.entries(feedings)) {
      const digest = new TavolinSha256();
      let at = 0;
      for (const size of sizesOf(length)) {
        digest.update(bytes.subarray(at, at + size));
        at += size;
        // Reading a digest must not disturb what follows.
        if (at % 7 === 0 || at === length) {
          assert.equal(digest.hex(), expected(bytes.subarray(0, at)), `${length} bytes ${name}, after ${at}`);
        }
      }
    }
  }
});
