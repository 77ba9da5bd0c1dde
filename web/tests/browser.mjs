// Debian's chromium driven by puppeteer-core, with the page served from 127.0.0.1, as the
// browser tests use them.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

import { startServer } from '../serve.mjs';

// $OUTPOST_CHROMIUM, else the first chromium on PATH.
export function findChromium() {
  const set = process.env.OUTPOST_CHROMIUM;
  if (set) {
    if (!existsSync(set)) throw new Error(`OUTPOST_CHROMIUM is ${set}, which does not exist`);
    return set;
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const path = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (path) return path;
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium package, or set OUTPOST_CHROMIUM)');
}

export function chromiumArgs() {
  const args = [
    // WebGL 2 on the CPU: SwiftShader through ANGLE (the plain SwiftShader GL stops chromium's GPU process).
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // This machine's network is closed: no background calls home.
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    '--no-first-run', '--no-default-browser-check',
  ];
  // Chromium refuses to start as root with its sandbox on; users are never root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

// A phone held upright: 390 x 844 CSS pixels at three device pixels each, with touch.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export async function openBrowser() {
  const site = process.env.OUTPOST_WEB_SITE;
  if (!site) throw new Error('OUTPOST_WEB_SITE names no built page (run through ./test)');
  const { server, url } = await startServer(site, 0);
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs() });
  return { server, url, browser };
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The summary line as key -> value, with the player's position as numbers.
export function parseSummary(line) {
  const out = {};
  for (const pair of line.trim().split(/\s+/)) {
    const eq = pair.indexOf('=');
    if (eq > 0) out[pair.slice(0, eq)] = pair.slice(eq + 1);
  }
  if (out.player) out.position = out.player.split(',').map(Number);
  for (const key of ['frames', 'time', 'level', 'allies', 'enemies', 'deaths', 'health'])
    if (key in out) out[key] = Number(out[key]);
  return out;
}

// A file of the game's data folder as the browser keeps it (IndexedDB, as the page's loader
// stores it), or null.
export async function storedFile(page, file) {
  return page.evaluate((key) => new Promise((done) => {
    const open = indexedDB.open('/data');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
      get.onsuccess = () => { db.close(); done(get.result ? new TextDecoder().decode(get.result.contents) : null); };
      get.onerror = () => { db.close(); done(null); };
    };
  }), '/data/' + file);
}
