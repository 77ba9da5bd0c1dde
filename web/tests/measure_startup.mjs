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

import { PHONE, chromiumArgs, findChromium, sleep } from './browser.mjs';
import { startServer } from '../serve.mjs';

const tries = Number(process.argv[2] || 7);
// OUTPOST_WARM_BROWSER=1: each try opens the browser on a blank page first and waits a second, as a
// player who opens the address in a browser already running; otherwise the browser starts with
// the page, its own start-up included.
const warm = process.env.OUTPOST_WARM_BROWSER === '1';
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

// The moments of one start-up, in ms after navigation: the files' arrival (resource timing), the
// page's and the game's marks (performance.mark("outpost:..."), web/pre.js, web/page.js,
// render/web_startup_marks.h), the first frame, and the first animation frame after it, by which
// the browser has put the first picture on the screen.
async function firstFrame(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost-startup-'));
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs(), userDataDir: profile });
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.evaluateOnNewDocument(() => {
      window.outpostAnimationFrames = [];
      const tick = (t) => { window.outpostAnimationFrames.push(t); if (t < 5000) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    if (warm) {
      // A browser that was already open: its own start-up (the GPU side's first frames) is over.
      await page.goto('about:blank');
      await sleep(1000);
    }
    await page.goto(url + '?seed=1');
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0 && window.outpostAnimationFrames.some((t) => t > window.outpostFirstFrameMs), { timeout: 30000 });
    // The frames after the first, for the longest wait between two of the first 60 (work put off
    // until after the first frame must not show as a stall).
    await page.waitForFunction(() => window.outpostAnimationFrames.filter((t) => t > window.outpostFirstFrameMs).length > 60, { timeout: 30000 });
    return await page.evaluate(() => {
      const at = { frame: window.outpostFirstFrameMs };
      at.shown = window.outpostAnimationFrames.find((t) => t > at.frame);
      const after = window.outpostAnimationFrames.filter((t) => t >= at.shown).slice(0, 61);
      at.longestOf60 = Math.max(...after.slice(1).map((t, i) => t - after[i]));
      for (const r of performance.getEntriesByType('resource')) {
        const name = r.name.split('/').pop().split('?')[0];
        if (/^outpost\.(js|wasm|data)$/.test(name)) { at[name + ' asked'] = r.startTime; at[name + ' in'] = r.responseEnd; }
      }
      for (const m of performance.getEntriesByType('mark'))
        if (m.name.startsWith('outpost:') && !((m.name.slice(8)) in at)) at[m.name.slice(8)] = m.startTime;
      return at;
    });
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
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
  const frames = run.frames.map((at) => at.frame);
  const sorted = [...frames].sort((a, b) => a - b);
  console.log(`${run.site}: first frame after navigation, ${tries} tries: median ${median(frames).toFixed(0)} ms, ` +
    `range ${sorted[0].toFixed(0)}-${sorted[sorted.length - 1].toFixed(0)} ms (${frames.map((f) => f.toFixed(0)).join(' ')}); ${run.download}`);
  // Each moment's median over the tries, in the order they came.
  const names = [...new Set(run.frames.flatMap((at) => Object.keys(at)))];
  const moments = names.map((name) => ({ name, values: run.frames.map((at) => at[name]).filter((v) => v !== undefined) }))
    .map((m) => ({ ...m, median: median(m.values) })).sort((a, b) => a.median - b.median);
  for (const m of moments.filter((m) => m.name !== 'longestOf60'))
    console.log(`    ${m.name.padEnd(22)} ${m.median.toFixed(0).padStart(6)} ms  (${Math.min(...m.values).toFixed(0)}-${Math.max(...m.values).toFixed(0)})`);
  const longest = run.frames.map((at) => at.longestOf60);
  console.log(`    longest of the 60 frames after the first shown: median ${median(longest).toFixed(0)} ms (${Math.min(...longest).toFixed(0)}-${Math.max(...longest).toFixed(0)})`);
}
console.log(warm ? 'the browser was open before each try' : 'the browser started with each try');
console.log(`load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
