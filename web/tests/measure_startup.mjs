// Measures the page's start-up as a player on a fast connection meets it: the page served from
// 127.0.0.1, opened in a fresh browser profile each time (nothing cached), the first frame's time
// after navigation (window.outpostFirstFrameMs) over several tries, and the download as brotli
// and gzip would carry each file. Not part of ./test (timings belong in a measure, not a test);
// run it after a web build:
//   OUTPOST_WEB_SITE=build-web/site node web/tests/measure_startup.mjs [TRIES]
// or, a before and an after side by side: OUTPOST_WEB_SITE=before/site:build-web/site ...
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { PHONE, chromiumArgs, findChromium } from './browser.mjs';
import { startServer } from '../serve.mjs';

const tries = Number(process.argv[2] || 7);
// OUTPOST_WEB_SITE may list several builds (a:b): their tries alternate, so a before and an after
// are measured under the same load.
const sites = (process.env.OUTPOST_WEB_SITE || '').split(':').filter(Boolean);
if (!sites.length) {
  console.error('OUTPOST_WEB_SITE names no built page');
  process.exit(2);
}

// What the first visit downloads: everything but the icons and the app's offline files.
const pageFiles = ['index.html', 'page.js', 'outpost.js', 'outpost.wasm', 'outpost.data'];
function downloadOf(site) {
  let brotli = 0, gzip = 0, plain = 0;
  for (const name of fs.readdirSync(site).sort()) {
    const body = fs.readFileSync(path.join(site, name));
    const br = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } }).length;
    const gz = gzipSync(body, { level: 9 }).length;
    const first = pageFiles.includes(name);
    if (first) { brotli += br; gzip += gz; plain += body.length; }
    console.log(`  ${name.padEnd(24)} ${String(body.length).padStart(9)} B  brotli ${(br / 1024).toFixed(1).padStart(7)} KB  gzip ${(gz / 1024).toFixed(1).padStart(7)} KB${first ? '' : '  (not in the first visit)'}`);
  }
  return `first visit ${(plain / 1024).toFixed(0)} KB, brotli ${(brotli / 1024).toFixed(1)} KB, gzip ${(gzip / 1024).toFixed(1)} KB`;
}

async function firstFrame(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost-startup-'));
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs(), userDataDir: profile });
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.goto(url + '?seed=1');
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    return await page.evaluate(() => window.outpostFirstFrameMs);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const runs = [];
for (const site of sites) {
  console.log(site);
  const download = downloadOf(site);
  console.log('  ' + download);
  const { server, url } = await startServer(site, 0);
  runs.push({ site, download, server, url, frames: [] });
}
try {
  for (let i = 0; i < tries; ++i)
    for (const run of runs) run.frames.push(await firstFrame(run.url));
} finally {
  for (const run of runs) run.server.close();
}
for (const run of runs) {
  const frames = [...run.frames].sort((a, b) => a - b);
  const median = frames[Math.floor(frames.length / 2)];
  console.log(`${run.site}: first frame after navigation, ${tries} tries: median ${median.toFixed(0)} ms, ` +
    `range ${frames[0].toFixed(0)}-${frames[frames.length - 1].toFixed(0)} ms (${run.frames.map((f) => f.toFixed(0)).join(' ')}); ${run.download}`);
}
console.log(`load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
