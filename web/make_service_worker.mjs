// Writes the site's service worker: web/sw.js with the list of the site's files and a digest of
// their contents, which names the cache, so every build that changes a byte gets a cache of its own.
// Usage: node web/make_service_worker.mjs SITE_DIR TEMPLATE
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';

const [site, template] = process.argv.slice(2);
if (!site || !template) {
  console.error('usage: node web/make_service_worker.mjs SITE_DIR TEMPLATE');
  process.exit(2);
}
const files = [];
const walk = (dir) => {
  for (const name of readdirSync(dir).sort()) {
    const full = join(dir, name);
    if (statSync(full).isDirectory()) walk(full);
    else files.push(relative(site, full).split(sep).join('/'));
  }
};
walk(site);
const cached = files.filter((f) => f !== 'sw.js');
const digest = createHash('sha256');
for (const f of cached) {
  const body = readFileSync(join(site, f));
  digest.update(`${f}\0${body.length}\0`);
  digest.update(body);
}
digest.update(readFileSync(template));
const build = { version: digest.digest('hex').slice(0, 16), files: cached };
const text = `self.OUTPOST_BUILD = ${JSON.stringify(build)};\n` + readFileSync(template, 'utf8');
writeFileSync(join(site, 'sw.js'), text);
console.log(`outpost: the service worker caches ${cached.length} files as build ${build.version}`);
