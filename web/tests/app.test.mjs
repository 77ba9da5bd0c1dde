// The page as a phone app: installable, kept for offline play from any folder of a static host,
// a new build taking over on the next visit, the frame rate held at 60 (30 with the battery
// saver) however fast the browser calls back, and the settings kept across a reload.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { PHONE, openBrowser, parseSummary, sleep, storedFile } from './browser.mjs';
import { startServer } from '../serve.mjs';

const WEB = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const SUBPATH = '/games/outpost/';
let env;
const pageErrors = [];

function watch(page, what) {
  page.on('pageerror', (e) => pageErrors.push(`${what}: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') pageErrors.push(`${what}: console: ${m.text()}`); });
  return page;
}

async function open(context, url, viewport = PHONE) {
  const page = watch(await context.newPage(), url);
  await page.setViewport(viewport);
  await page.goto(url);
  await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
  return page;
}

const summaryOf = async (page) => parseSummary(await page.evaluate(() => window.outpostSummary()));

// The site served from a folder of the host, as a static host that only revalidates does.
async function serve(site, port = 0) {
  return startServer(site, port, '127.0.0.1', SUBPATH);
}
function stop(server) {
  server.closeAllConnections?.();
  return new Promise((done) => server.close(done));
}

// A copy of the built site with one byte changed and its service worker written anew, as the
// next build would be.
function nextBuild(site) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost-next-build-'));
  fs.cpSync(site, dir, { recursive: true });
  fs.appendFileSync(path.join(dir, 'page.js'), '\n// the next build\n');
  execFileSync(process.execPath, [path.join(WEB, 'make_service_worker.mjs'), dir, path.join(WEB, 'sw.js')]);
  return dir;
}

// Taps the control of the pause panel or of the settings named `name`: a finger on a phone, the
// mouse on a desktop.
async function tap(page, name) {
  const controls = await page.evaluate(() => window.outpostPauseButtons());
  const c = controls.find((b) => b.name === name);
  assert.ok(c, `no control ${name} among ${controls.map((b) => b.name).join(', ')}`);
  const origin = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top]; });
  const at = { x: origin[0] + c.x + c.w / 2, y: origin[1] + c.y + c.h / 2, id: 1 };
  if (!page.viewport()?.hasTouch) {
    await page.mouse.click(at.x, at.y);
    return;
  }
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function openSettings(page) {
  await page.keyboard.press('Escape');
  await tap(page, 'Settings');
  return page.evaluate(() => window.outpostPauseButtons());
}

before(async () => { env = await openBrowser(); });
after(async () => {
  await env?.browser.close();
  env?.server.close();
});

describe('the page as a phone app', () => {
  test('is installable: a manifest with relative addresses, the icons it names, no installability error', async () => {
    const page = await open(env.browser, env.url);
    const cdp = await page.createCDPSession();
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium finds nothing against installing the page');
    const { errors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.start_url, './');
    assert.equal(manifest.scope, './');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    assert.equal(manifest.orientation, 'any');
    const sizes = new Set(manifest.icons.map((i) => `${i.sizes} ${i.purpose}`));
    for (const want of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(sizes.has(want), `an icon ${want}`);
    // Every icon the page and the manifest name is a PNG of its stated size.
    const names = [...manifest.icons.map((i) => [i.src, Number(i.sizes.split('x')[0])]), ['apple-touch-icon.png', 180], ['favicon.png', 32]];
    for (const [name, size] of names) {
      const png = fs.readFileSync(path.join(process.env.OUTPOST_WEB_SITE, name));
      assert.equal(png.toString('latin1', 1, 4), 'PNG', name);
      assert.equal(png.readUInt32BE(16), size, `${name} is ${size} wide`);
      assert.equal(png.readUInt32BE(20), size, `${name} is ${size} tall`);
    }
    await page.close();
  });

  test('kept for offline play under a sub-path: controlled after a reload, plays with the server gone, and a new build takes over on the next visit', async () => {
    const context = await env.browser.createBrowserContext();
    let { server, url } = await serve(process.env.OUTPOST_WEB_SITE);
    const port = server.address().port;
    let page = await open(context, url + '?seed=3');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the service worker controls the page');
    const firstCaches = await page.evaluate(() => caches.keys());
    assert.equal(firstCaches.length, 1, `one cache: ${firstCaches}`);
    assert.ok(firstCaches[0].includes(SUBPATH), 'named for the folder it serves');

    // The network gone: the server stopped, the page reloaded.
    await stop(server);
    await page.reload();
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    const firstFrame = await page.evaluate(() => window.outpostFirstFrameMs);
    const t0 = (await summaryOf(page)).time;
    await sleep(2000);
    const t1 = (await summaryOf(page)).time;
    assert.ok(t1 > t0 + 0.5, `offline, the game plays (${t0} -> ${t1} s of game time)`);
    console.log(`# offline reload under ${SUBPATH}: first frame ${firstFrame.toFixed(0)} ms after navigation, from the cache`);

    // The next build on the same address: the game running now is not reloaded under the player;
    // the new build's files replace the old cache, and the visit after plays them.
    const next = nextBuild(process.env.OUTPOST_WEB_SITE);
    ({ server } = await serve(next, port));
    await page.evaluate(() => { window.stillTheSamePage = true; });
    const visit = await open(context, url + '?seed=3');
    // The new build is fetched and kept beside the old one, which the open pages came from.
    await visit.waitForFunction((old) => caches.keys().then((k) => k.length === 2 && k.includes(old)), { timeout: 20000 }, firstCaches[0]);
    assert.ok(await page.evaluate(() => window.stillTheSamePage === true), 'the game in progress was not reloaded');
    // It paused when the other tab hid it; back in front and resumed, it plays on.
    await page.bringToFront();
    await page.keyboard.press('Escape');
    const before = (await summaryOf(page)).time;
    await sleep(1000);
    assert.ok((await summaryOf(page)).time > before, 'and it plays on');
    await visit.close();
    const later = await open(context, url + '?seed=3');
    const text = await later.evaluate(() => fetch('page.js').then((r) => r.text()));
    assert.ok(text.includes('the next build'), 'the next visit runs the new build');
    assert.ok((await summaryOf(later)).frames > 0, 'and plays it');
    // The old build's pages closed, the next visit removes its cache.
    await page.close();
    await later.reload();
    await later.waitForFunction((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old), { timeout: 10000 }, firstCaches[0]);
    await later.close();
    await context.close();
    await stop(server);
    fs.rmSync(next, { recursive: true, force: true });
  });

  test('never draws more than 60 frames a second however fast the browser calls back, 30 with the battery saver; the settings survive a reload', async () => {
    const context = await env.browser.createBrowserContext();
    // A display far faster than 60 Hz: the page's animation frames come every 4 ms.
    const fast = async (page) => page.evaluateOnNewDocument(() => {
      window.outpostCallbacks = 0;
      window.requestAnimationFrame = (cb) => setTimeout(() => { ++window.outpostCallbacks; cb(performance.now()); }, 2);
    });
    // Small, so drawing costs little, yet tall enough for every settings row to be tapped.
    const small = { width: 240, height: 400, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
    const rate = async (page) => {
      const a = await summaryOf(page), ca = await page.evaluate(() => window.outpostCallbacks), ta = Date.now();
      await sleep(3000);
      const b = await summaryOf(page), cb = await page.evaluate(() => window.outpostCallbacks), seconds = (Date.now() - ta) / 1000;
      return { frames: (b.frames - a.frames) / seconds, callbacks: (cb - ca) / seconds, clock: (b.time - a.time) / seconds };
    };
    let page = watch(await context.newPage(), 'fast');
    await fast(page);
    await page.setViewport(small);
    await page.goto(env.url + '?seed=2');
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    await sleep(1000);
    const normal = await rate(page);
    console.log(`# ${normal.callbacks.toFixed(0)} callbacks a second: ${normal.frames.toFixed(1)} frames drawn, game clock x${normal.clock.toFixed(2)}`);
    assert.ok(normal.callbacks > 100, `the browser calls back ${normal.callbacks.toFixed(0)} times a second`);
    assert.ok(normal.frames <= 61, `${normal.frames.toFixed(1)} frames a second`);
    assert.ok(normal.frames >= 40, `still smooth: ${normal.frames.toFixed(1)} frames a second`);
    assert.ok(normal.clock > 0.9 && normal.clock < 1.1, `the game's clock keeps real time (x${normal.clock.toFixed(2)})`);

    // The settings: battery saver on, the effects two steps down, the music one, the screen shake
    // off; then back to play.
    let controls = await openSettings(page);
    assert.deepEqual(controls.map((c) => c.name), ['EffectsDown', 'EffectsUp', 'MusicDown', 'MusicUp', 'Sound', 'Vibration', 'ScreenShake', 'BatterySaver', 'Back']);
    for (const name of ['BatterySaver', 'EffectsDown', 'EffectsDown', 'MusicDown', 'Vibration', 'ScreenShake']) await tap(page, name);
    controls = await page.evaluate(() => window.outpostPauseButtons());
    assert.equal(controls.find((c) => c.name === 'BatterySaver').label, 'Battery saver: on');
    assert.equal(controls.find((c) => c.name === 'Vibration').label, 'Vibration: off');
    assert.equal(controls.find((c) => c.name === 'ScreenShake').label, 'Screen shake: off');
    await tap(page, 'Back');
    await page.keyboard.press('Escape');
    await sleep(500);
    const saver = await rate(page);
    console.log(`# battery saver: ${saver.frames.toFixed(1)} frames a second, game clock x${saver.clock.toFixed(2)}`);
    assert.ok(saver.frames <= 31, `${saver.frames.toFixed(1)} frames a second with the battery saver`);
    assert.ok(saver.frames >= 20, `${saver.frames.toFixed(1)} frames a second with the battery saver`);
    assert.ok(saver.clock > 0.9 && saver.clock < 1.1, `the game's clock keeps real time (x${saver.clock.toFixed(2)})`);

    // Kept in the browser's storage: a reload shows the same settings.
    await page.waitForFunction(() => !window.Module.outpostPersistPending(), { timeout: 5000 });
    await page.reload();
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    controls = await openSettings(page);
    const label = (name) => controls.find((c) => c.name === name)?.label;
    assert.equal(label('BatterySaver'), 'Battery saver: on');
    assert.equal(label('Vibration'), 'Vibration: off');
    assert.equal(label('ScreenShake'), 'Screen shake: off');
    const prefs = await storedFile(page, 'prefs.txt');
    assert.match(prefs, /EffectsVolume=80\n/);
    assert.match(prefs, /MusicVolume=70\n/);
    assert.match(label('BatterySaver'), /on/);
    // Vibration back on: the phone gives a pulse to show it.
    await tap(page, 'Vibration');
    assert.deepEqual(await page.evaluate(() => window.Module.outpostVibrations || []), [40]);
    await page.close();

    // A desktop browser (no touch): no vibration row.
    page = watch(await context.newPage(), 'desktop');
    await page.setViewport({ width: 800, height: 600 });
    await page.goto(env.url);
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    controls = await openSettings(page);
    assert.ok(!controls.some((c) => c.name === 'Vibration'), 'nothing to switch where nothing can vibrate');
    await page.close();
    await context.close();
  });

  test('no page raised an error', () => {
    assert.deepEqual(pageErrors, []);
  });
});
