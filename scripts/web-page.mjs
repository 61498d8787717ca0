// Assembles the browser build's page folder around the program and the content packages: the
// page, its web app manifest, the icons (made by tools/art), the agreement pages a tab opens,
// and the service worker, whose version is a digest of every file it keeps offline.
//   node scripts/web-page.mjs PROJECT_ROOT PAGE_DIR
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [project, pageDir] = process.argv.slice(2);
if (!pageDir) {
  console.error("usage: node scripts/web-page.mjs PROJECT_ROOT PAGE_DIR");
  process.exit(2);
}

const copies = [
  [join(project, "apps/web/index.html"), "index.html"],
  [join(project, "apps/web/manifest.webmanifest"), "manifest.webmanifest"],
];
for (const [folder, served] of [["resources/web", "icons"], ["resources/agreement", "agreement"]]) {
  mkdirSync(join(pageDir, served), { recursive: true });
  for (const name of readdirSync(join(project, folder)).sort()) {
    copies.push([join(project, folder, name), `${served}/${name}`]);
  }
}
for (const [from, to] of copies) {
  copyFileSync(from, join(pageDir, to));
}

// Everything the game needs offline; the program's files come from the emscripten build, the
// content's from scripts/web-content.mjs.
const offline = [
  "index.html", "tavolin.js", "tavolin.wasm", "tavolin-content.json", "tavolin-start.data",
  "tavolin-game.data", ...copies.map(([, to]) => to).filter((to) => to !== "index.html"),
];
const digest = createHash("sha256");
for (const name of offline) {
  digest.update(name).update(readFileSync(join(pageDir, name)));
}
const version = digest.digest("hex").slice(0, 16);
const worker = readFileSync(join(project, "apps/web/service_worker.js"), "utf8")
  .replace("@VERSION@", version)
  .replace("@FILES@", JSON.stringify(["./", ...offline]));
writeFileSync(join(pageDir, "sw.js"), worker);
console.log(`web page: ${offline.length} files kept offline, version ${version}`);
