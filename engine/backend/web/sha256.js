// SHA-256 in plain JavaScript, for the content loader (web_content_loader.js) to check each
// package against the digest the build wrote into the manifest. The browser's crypto.subtle
// exists only on secure origins, and a phone reaching `./play --web --lan` is on plain http.
// Fed piece by piece as a download arrives; hex() is the digest of everything fed so far, and
// feeding may go on after it.
function TavolinSha256() {
  var K = new Int32Array([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
  ]);
  var state = new Int32Array([
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
  ]);
  var words = new Int32Array(64);
  // The bytes of a block not yet whole.
  var pending = new Uint8Array(64);
  var pendingLength = 0;
  var total = 0;

  // Folds the 64-byte blocks of bytes[at, end) into h.
  var compress = function (h, bytes, at, end) {
    var w = words;
    for (; at < end; at += 64) {
      for (var i = 0; i < 16; ++i) {
        var j = at + i * 4;
        w[i] = (bytes[j] << 24) | (bytes[j + 1] << 16) | (bytes[j + 2] << 8) | bytes[j + 3];
      }
      for (i = 16; i < 64; ++i) {
        var x = w[i - 15];
        var y = w[i - 2];
        var s0 = ((x >>> 7) | (x << 25)) ^ ((x >>> 18) | (x << 14)) ^ (x >>> 3);
        var s1 = ((y >>> 17) | (y << 15)) ^ ((y >>> 19) | (y << 13)) ^ (y >>> 10);
        w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
      }
      var a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
      for (i = 0; i < 64; ++i) {
        var t1 = (k + (((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7))) +
                  ((e & f) ^ (~e & g)) + K[i] + w[i]) | 0;
        var t2 = ((((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10))) +
                  ((a & b) ^ (a & c) ^ (b & c))) | 0;
        k = g;
        g = f;
        f = e;
        e = (d + t1) | 0;
        d = c;
        c = b;
        b = a;
        a = (t1 + t2) | 0;
      }
      h[0] = (h[0] + a) | 0;
      h[1] = (h[1] + b) | 0;
      h[2] = (h[2] + c) | 0;
      h[3] = (h[3] + d) | 0;
      h[4] = (h[4] + e) | 0;
      h[5] = (h[5] + f) | 0;
      h[6] = (h[6] + g) | 0;
      h[7] = (h[7] + k) | 0;
    }
  };

  // `bytes` is a Uint8Array.
  this.update = function (bytes) {
    var at = 0;
    total += bytes.length;
    if (pendingLength > 0) {
      at = Math.min(64 - pendingLength, bytes.length);
      pending.set(bytes.subarray(0, at), pendingLength);
      pendingLength += at;
      if (pendingLength < 64) {
        return;
      }
      compress(state, pending, 0, 64);
      pendingLength = 0;
    }
    var whole = at + ((bytes.length - at) & ~63);
    compress(state, bytes, at, whole);
    pending.set(bytes.subarray(whole), 0);
    pendingLength = bytes.length - whole;
  };

  // The digest as 64 lowercase hexadecimal digits.
  this.hex = function () {
    var h = new Int32Array(state);
    // The pending bytes, a 1 bit, zeros, and the length in bits as 64 bits, big-endian.
    var tail = new Uint8Array(pendingLength < 56 ? 64 : 128);
    tail.set(pending.subarray(0, pendingLength), 0);
    tail[pendingLength] = 0x80;
    var bits = total * 8;
    var high = Math.floor(bits / 0x100000000);
    for (var i = 0; i < 4; ++i) {
      tail[tail.length - 8 + i] = (high >>> (24 - i * 8)) & 0xff;
      tail[tail.length - 4 + i] = (bits >>> (24 - i * 8)) & 0xff;
    }
    compress(h, tail, 0, tail.length);
    var text = "";
    for (i = 0; i < 8; ++i) {
      text += ("0000000" + (h[i] >>> 0).toString(16)).slice(-8);
    }
    return text;
  };
}
