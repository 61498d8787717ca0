// What the page's figure scripts share: their runs against one served page, with the machine's
// load before and after (the figures depend on it), and the median they report.
import { loadavg } from "node:os";

import { servePage } from "./harness.mjs";

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Runs `oneRun(url)` `runs` times on the page served once, each result on standard error as it
// comes; resolves to { all, load }.
export async function runOnServedPage(runs, oneRun) {
  const server = await servePage();
  const before = loadavg();
  const all = [];
  try {
    for (let i = 0; i < runs; ++i) {
      all.push(await oneRun(server.url));
      process.stderr.write(`run ${i + 1}: ${JSON.stringify(all.at(-1))}\n`);
    }
  } finally {
    await server.stop();
  }
  const load = { before: before.map((l) => l.toFixed(1)), after: loadavg().map((l) => l.toFixed(1)) };
  return { all, load };
}
