// Reads the game's own art (8-bit RGBA PNG as tools/art writes it, RGB for an opaque picture)
// into pixels, so that a test can compare the canvas with the pictures it should show.
import { readFileSync } from "node:fs";
import { inflateSync } from "node:zlib";

const SIGNATURE_BYTES = 8;
const RGB = 2;
const RGBA = 6;

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, at(x, y) -> [r, g, b, a] } of a PNG file.
export function readPng(path) {
  const file = readFileSync(path);
  let width = 0;
  let height = 0;
  let channels = 4;
  const chunks = [];
  for (let at = SIGNATURE_BYTES; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString("latin1", at + 4, at + 8);
    const data = file.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== RGBA && data[9] !== RGB) || data[12] !== 0) {
        throw new Error(`${path}: only 8-bit RGB or RGBA PNG without interlacing is read here`);
      }
      channels = data[9] === RGBA ? 4 : 3;
    } else if (type === "IDAT") {
      chunks.push(data);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const pixels = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      pixels[y * stride + x] = (line[x] + predicted) & 255;
    }
  }
  return {
    width,
    height,
    at: (x, y) => {
      const texel = Array.from(pixels.subarray((y * width + x) * channels, (y * width + x + 1) * channels));
      return channels === 4 ? texel : [...texel, 255];
    },
  };
}
