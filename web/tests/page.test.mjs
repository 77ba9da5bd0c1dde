// The browser build as a player meets it: the page served from 127.0.0.1 and opened in
// Debian's chromium on a phone screen with touch.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { PHONE, openBrowser, parseSummary, sleep } from './browser.mjs';

const MB = 1024 * 1024;
let env;
const pageErrors = [];

// A page of the game, watched for errors, with its first frame drawn.
async function openGame(query = '', context = env.browser) {
  const page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(`${query || '/'}: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') pageErrors.push(`${query || '/'}: console: ${m.text()}`); });
  await page.setViewport(PHONE);
  await page.goto(env.url + query);
  await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
  return page;
}

const summaryOf = async (page) => parseSummary(await page.evaluate(() => window.outpostSummary()));
// Where the player stands once he has stopped: a slow page (a few frames a second under load)
// still carries him a little way after a key or the mouse is let go.
async function restingPosition(page) {
  let last = (await summaryOf(page)).position;
  for (let tries = 0; tries < 40; ++tries) {
    await sleep(250);
    const now = (await summaryOf(page)).position;
    if (length(sub(now, last)) < 0.01) return now;
    last = now;
  }
  return last;
}

async function waitForGameTime(page, seconds) {
  await page.waitForFunction((t) => Number((window.outpostSummary().match(/ time=([0-9.]+)/) || [])[1]) >= t,
    { timeout: 60000, polling: 100 }, seconds);
}

// What a screenshot holds: how many colours (4 bits a channel) and the share of the commonest.
async function pictureStats(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const blob = await (await fetch('data:image/png;base64,' + data)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const px = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = ((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return { colours: counts.size, commonest: Math.max(...counts.values()) / (px.length / 4) };
  }, png);
}

// A finger on the touch screen, in CSS pixels; the other fingers held stay where they are.
class Touches {
  constructor(cdp) { this.cdp = cdp; this.points = new Map(); }
  async send(type) {
    const touchPoints = [...this.points].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 8, radiusY: 8, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : touchPoints });
  }
  async down(id, x, y) { this.points.set(id, { x, y }); await this.send('touchStart'); }
  async drag(id, x, y, steps = 8, ms = 200) {
    const from = this.points.get(id);
    for (let i = 1; i <= steps; ++i) {
      this.points.set(id, { x: from.x + ((x - from.x) * i) / steps, y: from.y + ((y - from.y) * i) / steps });
      await this.send('touchMove');
      await sleep(ms / steps);
    }
  }
  // Chromium lifts the fingers a touchEnd lists (a touchMove without a finger leaves it down,
  // and an empty touchEnd lifts them all), so one finger lifts while the others stay.
  async up(id) {
    const p = this.points.get(id);
    this.points.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent',
      { type: 'touchEnd', touchPoints: [{ id, x: p.x, y: p.y, radiusX: 8, radiusY: 8, force: 1 }] });
  }
}

const sub = (a, b) => a.map((v, i) => v - b[i]);
const length = (v) => Math.hypot(...v);

before(async () => { env = await openBrowser(); });
after(async () => {
  await env?.browser.close();
  env?.server.close();
});

describe('the browser version', () => {
  test('loads under a megabyte, compressed, and draws the game at the capped pixel ratio', async () => {
    const page = await env.browser.newPage();
    page.on('pageerror', (e) => pageErrors.push(e.message));
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let transferred = 0;
    const files = [];
    cdp.on('Network.loadingFinished', (e) => { transferred += e.encodedDataLength; });
    cdp.on('Network.responseReceived', (e) => files.push(`${e.response.url.split('/').pop() || 'index.html'} ${e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || 'plain'}`));
    await page.setViewport(PHONE);
    await page.goto(env.url + '?seed=1');
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    const firstFrame = await page.evaluate(() => window.outpostFirstFrameMs);
    console.log(`# download ${(transferred / 1024).toFixed(0)} KB in ${files.length} files (${files.join(', ')}); first frame ${firstFrame.toFixed(0)} ms after navigation`);
    assert.ok(transferred <= 1 * MB, `the page downloads ${transferred} bytes`);

    const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert.deepEqual(canvas, [PHONE.width * 2, PHONE.height * 2], 'canvas pixels are the page size times the capped ratio of 2');

    await waitForGameTime(page, 1);
    const a = await summaryOf(page);
    await sleep(3000);
    const b = await summaryOf(page);
    console.log(`# ${((b.frames - a.frames) / 3).toFixed(1)} frames a second at ${canvas.join(' x ')} under SwiftShader`);
    assert.ok(b.frames > a.frames, 'frames keep coming');

    const picture = await pictureStats(page);
    assert.ok(picture.colours >= 24, `a real picture has many colours, this one ${picture.colours}`);
    assert.ok(picture.commonest < 0.85, `no colour covers the screen (${(picture.commonest * 100).toFixed(0)} %)`);

    // Turned to landscape, the canvas follows and the game goes on drawing.
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true });
    await page.waitForFunction((w) => document.getElementById('canvas').width === w, { timeout: 10000 }, PHONE.height * 2);
    const turned = await summaryOf(page);
    await sleep(500);
    assert.ok((await summaryOf(page)).frames > turned.frames, 'frames keep coming in landscape');
    const landscape = await pictureStats(page);
    assert.ok(landscape.colours >= 24 && landscape.commonest < 0.85, 'a real picture in landscape');
    await page.close();
  });

  test('a thumb steers the player; a second finger does not take the joystick from it', async () => {
    const page = await openGame('?seed=2');
    await waitForGameTime(page, 7);  // the level's camera intro is over: the player is free to move
    const touch = new Touches(await page.createCDPSession());
    const p0 = (await summaryOf(page)).position;
    // Downwards, past the ring's edge: the open field towards the battle, away from the base's walls.
    await touch.down(1, 195, 600);
    await touch.drag(1, 195, 680);
    await sleep(500);
    const p1 = (await summaryOf(page)).position;
    await touch.down(2, 100, 300);   // the other thumb lands and swipes sideways
    await touch.drag(2, 300, 300);
    await sleep(300);
    await touch.up(2);
    await sleep(300);
    const p2 = (await summaryOf(page)).position;
    await touch.up(1);
    await sleep(1000);  // the player's run ebbs away within about a second once the thumb lifts
    const p3 = (await summaryOf(page)).position;
    await sleep(500);
    const p4 = (await summaryOf(page)).position;

    const view = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
    assert.deepEqual(view, [0, 0, 1], 'the page neither scrolls nor zooms under the fingers');
    await page.close();

    const first = sub(p1, p0), second = sub(p2, p1);
    assert.ok(length(first) > 1, `the player moved ${length(first).toFixed(2)} units under the thumb`);
    assert.ok(length(second) > 0.5, `the player kept moving while the second finger swiped (${length(second).toFixed(2)})`);
    const cos = (first[0] * second[0] + first[2] * second[2]) / (length(first) * length(second));
    assert.ok(cos > 0.8, `the second finger turned the player (direction agreement ${cos.toFixed(2)})`);
    assert.ok(length(sub(p4, p3)) < 0.05, 'the player stops when the thumb lifts');
  });

  test('the game is heard once a thumb touches the page: its mix stays a few buffers ahead of the audio clock', async () => {
    const page = await openGame('?seed=1');
    const touch = new Touches(await page.createCDPSession());
    await touch.down(1, 195, 600);
    await touch.up(1);
    await page.waitForFunction(() => window.Module.outpostAudio && window.Module.outpostAudio.context.state === 'running',
      { timeout: 10000, polling: 100 });
    // The queue is topped up every frame: however long the clock has run, what is scheduled ends
    // a little past it, never far ahead and never long behind.
    const ahead = [];
    for (let i = 0; i < 8; ++i) {
      await sleep(250);
      ahead.push(await page.evaluate(() => {
        const audio = window.Module.outpostAudio;
        return { clock: audio.context.currentTime, ahead: audio.next - audio.context.currentTime };
      }));
    }
    assert.ok(ahead[ahead.length - 1].clock > ahead[0].clock + 1, `the audio clock runs: ${JSON.stringify(ahead)}`);
    assert.ok(ahead.every((a) => a.ahead > -0.5 && a.ahead < 0.2), `the mix keeps pace with the clock: ${JSON.stringify(ahead)}`);
    await page.close();
  });

  test('lifting the steering thumb stops the player and hides the joystick, whatever other fingers rest and in whatever order they lift', async () => {
    const page = await openGame('?seed=2');
    await waitForGameTime(page, 7);
    const touch = new Touches(await page.createCDPSession());
    const position = async () => (await summaryOf(page)).position;
    const joystick = () => page.evaluate(() => window.outpostJoystickShown());
    // Which fingers land (the first one steers) and in which order all of them lift.
    const orders = [
      { downs: [1, 2], ups: [1, 2] },        // the thumb lifts first while the other finger rests
      { downs: [1, 2], ups: [2, 1] },        // the resting finger lifts first
      { downs: [1, 2, 3], ups: [1, 3, 2] },  // two resting fingers, the thumb first
      { downs: [1, 2, 3], ups: [3, 2, 1] },  // the thumb last
    ];
    for (const [n, { downs, ups }] of orders.entries()) {
      const name = `down ${downs.join(',')} up ${ups.join(',')}`;
      // Towards the battle and back by turns, so the player stays on open ground in front of the base.
      await touch.down(downs[0], 195, 600);
      await touch.drag(downs[0], 195, n % 2 ? 520 : 680, 4, 100);
      for (const id of downs.slice(1)) await touch.down(id, 60 + id * 40, 300);
      await sleep(400);
      const running = await position();
      await sleep(400);
      assert.ok(length(sub(await position(), running)) > 0.5, `${name}: the player runs under the thumb`);
      for (const id of ups) {
        await touch.up(id);
        if (id !== downs[0]) continue;
        // The thumb is off the screen: the joystick goes, the run ebbs away within a second and
        // stays stopped while the other fingers rest.
        assert.equal(await joystick(), false, `${name}: the joystick is gone once the thumb lifts`);
        await sleep(1000);
        const lifted = await position();
        await sleep(600);
        assert.ok(length(sub(await position(), lifted)) < 0.05, `${name}: the player stops when the thumb lifts`);
      }
      assert.equal(await joystick(), false, `${name}: no joystick with no finger down`);
    }
    // A resting finger that stays after the thumb lifted does not steer when it moves.
    await touch.down(1, 195, 600);
    await touch.down(2, 100, 300);
    await touch.up(1);
    await sleep(1200);
    await touch.drag(2, 300, 300);
    const still = await position();
    await sleep(600);
    assert.ok(length(sub(await position(), still)) < 0.05, 'the finger left resting does not take the joystick');
    assert.equal(await joystick(), false);
    await touch.up(2);
    await page.close();
  });

  test('on a desktop browser the mouse and the arrow keys steer', async () => {
    const page = await openGame('?seed=7');
    await page.setViewport({ width: 1280, height: 800 });
    await waitForGameTime(page, 7);
    const p0 = (await summaryOf(page)).position;
    await page.mouse.move(640, 400);
    await page.mouse.down();
    await page.mouse.move(640, 480, { steps: 5 });  // downwards, into the open field
    await sleep(600);
    await page.mouse.up();
    const p1 = await restingPosition(page);
    await page.keyboard.down('ArrowDown');
    await sleep(600);
    await page.keyboard.up('ArrowDown');
    const p2 = await restingPosition(page);
    // The browser's own shortcuts stay the browser's: Ctrl+D (a bookmark) is no D to the game.
    await page.keyboard.down('Control');
    await page.keyboard.down('KeyD');
    await sleep(600);
    await page.keyboard.up('KeyD');
    await page.keyboard.up('Control');
    const p3 = await restingPosition(page);
    await page.close();
    assert.ok(length(sub(p1, p0)) > 1, `the mouse moved the player ${length(sub(p1, p0)).toFixed(2)} units`);
    assert.ok(length(sub(p3, p2)) < 0.5, `Ctrl+D moved the player ${length(sub(p3, p2)).toFixed(2)} units`);
    assert.ok(length(sub(p2, p1)) > 1, `the arrow key moved the player ${length(sub(p2, p1)).toFixed(2)} units`);
  });

  test('the battle is fought within 40 s of play', async () => {
    const page = await openGame('?seed=3');
    const start = await summaryOf(page);
    let now = start;
    while (now.allies >= start.allies && now.enemies >= start.enemies && now.time < 40) {
      await sleep(500);
      now = await summaryOf(page);
    }
    await page.close();
    assert.ok(now.allies < start.allies || now.enemies < start.enemies,
      `nobody fell in ${now.time} s (allies ${start.allies} -> ${now.allies}, enemies ${start.enemies} -> ${now.enemies})`);
    console.log(`# someone fell after ${now.time.toFixed(1)} s of play (allies ${start.allies} -> ${now.allies}, enemies ${start.enemies} -> ${now.enemies})`);
  });

  test('the game pauses while the page is hidden or the window loses focus; the pause panel takes it back to play', async () => {
    const page = await openGame('?seed=4');
    await waitForGameTime(page, 1);
    assert.deepEqual(await page.evaluate(() => window.outpostPauseButtons()), [], 'no panel while playing');
    const other = await env.browser.newPage();
    await other.bringToFront();
    assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
    const hidden = await summaryOf(page);
    await sleep(1500);
    await page.bringToFront();
    await other.close();
    await sleep(1000);
    const back = await summaryOf(page);
    assert.ok(back.time - hidden.time < 0.2, `no game time passes while hidden or after, until resumed (${hidden.time} -> ${back.time})`);
    const buttons = await page.evaluate(() => window.outpostPauseButtons());
    assert.deepEqual(buttons.map((b) => b.label), ['Resume', 'Restart level', 'Settings'], 'the pause panel, without Quit in a browser tab');

    // A thumb on Resume.
    const resume = buttons[0];
    const origin = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top]; });
    const touch = new Touches(await page.createCDPSession());
    const tapped = Date.now();
    await touch.down(1, origin[0] + resume.x + resume.w / 2, origin[1] + resume.y + resume.h / 2);
    await touch.up(1);
    await sleep(1000);
    const resumed = await summaryOf(page);
    const wall = (Date.now() - tapped) / 1000;
    assert.ok(resumed.time > back.time + 0.3, `play goes on after Resume (${back.time} -> ${resumed.time})`);
    assert.ok(resumed.time - back.time < wall + 0.1, `the time away is not played afterwards (${back.time} -> ${resumed.time} in ${wall.toFixed(1)} s)`);

    // Escape pauses and resumes on a desktop browser.
    await page.keyboard.press('Escape');
    assert.equal((await page.evaluate(() => window.outpostPauseButtons())).length, 3);
    await page.keyboard.press('Escape');
    assert.deepEqual(await page.evaluate(() => window.outpostPauseButtons()), []);

    // Focus moving inside the page leaves play alone; the window losing it pauses.
    await page.evaluate(() => { const c = document.getElementById('canvas'); c.focus(); c.blur(); });
    assert.deepEqual(await page.evaluate(() => window.outpostPauseButtons()), [], 'an element losing focus does not pause');
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    assert.equal((await page.evaluate(() => window.outpostPauseButtons())).length, 3, 'the window losing focus pauses');
    await page.close();
  });

  test('a thumb on the pause button in the top corner opens the pause panel, upright and in landscape', async () => {
    const page = await openGame('?seed=4');
    await waitForGameTime(page, 1);
    const touch = new Touches(await page.createCDPSession());
    for (const view of [PHONE, { ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true }]) {
      await page.setViewport(view);
      await page.waitForFunction((w) => document.getElementById('canvas').width === w, { timeout: 10000 }, view.width * 2);
      await sleep(300);
      const b = await page.evaluate(() => window.outpostPauseButton());
      assert.ok(b, 'the button shows while playing');
      const ratio = 2;  // canvas pixels per CSS pixel
      // 88 pixels at 720 across the short side: on this screen, its short side's share of that.
      const shortSide = Math.min(view.width, view.height) * ratio;
      assert.ok(b.w * ratio >= 88 * shortSide / 720 - 1, `the button is ${b.w * ratio} pixels wide`);
      const rect = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
      assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.w <= rect[2] && b.y + b.h <= rect[3], 'inside the canvas, which keeps to the safe area');
      assert.ok(b.x + b.w > rect[2] * 0.75 && b.y < rect[3] * 0.25, 'in the top-right corner');
      await touch.down(1, rect[0] + b.x + b.w / 2, rect[1] + b.y + b.h / 2);
      assert.equal(await page.evaluate(() => window.outpostJoystickShown()), false, 'the press is the button\'s, not the joystick\'s');
      await touch.up(1);
      const buttons = await page.evaluate(() => window.outpostPauseButtons());
      assert.deepEqual(buttons.map((x) => x.label).slice(0, 2), ['Resume', 'Restart level'], 'the panel is up');
      assert.equal(await page.evaluate(() => window.outpostPauseButton()), null, 'the button hides under the panel');
      const resume = buttons[0];
      await touch.down(1, rect[0] + resume.x + resume.w / 2, rect[1] + resume.y + resume.h / 2);
      await touch.up(1);
      assert.deepEqual(await page.evaluate(() => window.outpostPauseButtons()), [], 'Resume takes the game back');
    }
    await page.close();
  });

  test('a GL context the browser takes back pauses the game, which draws again once it is restored', async () => {
    const page = await openGame('?seed=6');
    await waitForGameTime(page, 1);
    await page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForFunction(() => window.outpostPauseButtons().length > 0, { timeout: 5000 });
    await page.evaluate(() => window.loseContext.restoreContext());
    await sleep(1000);
    const paused = await pictureStats(page);
    assert.ok(paused.colours >= 24 && paused.commonest < 0.85, 'the restored context draws the still game under the panel');
    await page.keyboard.press('Escape');
    const resumed = await summaryOf(page);
    await sleep(1500);
    const later = await summaryOf(page);
    assert.ok(later.frames > resumed.frames && later.time > resumed.time, 'play goes on after the restore');
    const picture = await pictureStats(page);
    assert.ok(picture.colours >= 24 && picture.commonest < 0.85, 'and draws the game');
    await page.close();
  });

  test('the save survives a reload and a closed tab', async () => {
    const context = await env.browser.createBrowserContext();  // its own, empty IndexedDB
    let page = await openGame('', context);
    assert.equal((await summaryOf(page)).level, 0, 'a new player starts at the first level');
    const before = await page.evaluate(() => window.Module.outpostPersisted || 0);
    assert.ok(await page.evaluate(() => window.outpostCompleteLevel()));
    // Written back to IndexedDB, the save with it (not only a preference written earlier).
    await page.waitForFunction((n) => (window.Module.outpostPersisted || 0) > n && !window.Module.outpostPersistPending(),
      { timeout: 10000 }, before);
    await page.reload();
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    assert.equal((await summaryOf(page)).level, 1, 'the reached level is read after a reload');
    await page.close();
    page = await openGame('', context);
    assert.equal((await summaryOf(page)).level, 1, 'and after the tab was closed');
    await context.close();
  });

  test('options by address: seed and level as on the command line, bad ones said on the page', async () => {
    const page = await openGame('?level=2&seed=5&utm_source=x');
    assert.equal((await summaryOf(page)).level, 2);
    await page.close();
    const demo = await openGame('?autoplay=1&seed=5');
    assert.ok('activity' in (await summaryOf(demo)), 'the test player steers the demo');
    await demo.close();
    for (const [query, says] of [['?level=99', /past the last level/], ['?seed=abc', /seed/]]) {
      const bad = await env.browser.newPage();
      bad.on('pageerror', (e) => pageErrors.push(`${query}: ${e.message}`));
      await bad.goto(env.url + query);
      await bad.waitForFunction(() => document.getElementById('message').className === 'error', { timeout: 30000 });
      assert.match(await bad.evaluate(() => document.getElementById('message').textContent), says);
      assert.equal(await bad.evaluate(() => window.outpostFirstFrameMs), undefined, `${query} starts no game`);
      await bad.close();
    }
  });

  test('with ?record=1 the page hands over a record of its play, which the game executable replays to its end', async () => {
    const page = await openGame('?seed=4&autoplay=1&record=1');
    await waitForGameTime(page, 5);
    const bytes = await page.evaluate(() => Array.from(window.outpostRecord() || []));
    const offered = await page.evaluate(() => window.outpostDownloadRecord());
    await page.close();
    assert.ok(bytes.length > 100, `a record of ${bytes.length} bytes`);
    assert.ok(offered, 'the record is offered as a download');
    const native = process.env.OUTPOST_NATIVE_BINARY;
    if (!native || !fs.existsSync(native)) return;  // the desktop build is not beside this one
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'outpost-page-record-')), 'page.rec');
    fs.writeFileSync(file, Buffer.from(bytes));
    const run = spawnSync(native, ['--replay', file], { encoding: 'utf8' });
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
    // The same game on both: played to the record's own final state.
    assert.equal(run.status, 0, `outpost --replay: exit ${run.status}: ${run.stderr}${run.stdout}`);
  });

  test('the page starts however its code arrives: compiled as it downloads, or fetched whole where it cannot be', async () => {
    // As it downloads: the start-up's moments are on the browser's timeline in their order, and the
    // first frame follows the last of them.
    const page = await openGame('?seed=2');
    const marks = await page.evaluate(() => performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
    const order = ['script', 'main', 'session', 'context', 'renderer', 'stepped'].map((name) => {
      const mark = marks.find(([n]) => n === 'outpost:' + name);
      assert.ok(mark, `the mark outpost:${name} is on the timeline: ${JSON.stringify(marks)}`);
      return mark[1];
    });
    assert.deepEqual([...order].sort((a, b) => a - b), order, `in their order: ${JSON.stringify(marks)}`);
    assert.ok(await page.evaluate(() => window.outpostFirstFrameMs) >= order[order.length - 1]);
    const seeded = await summaryOf(page);
    await page.close();
    // A browser without streaming compilation, and one whose streaming fails (a host that serves
    // the code as another type): the code is fetched whole and the same game starts.
    for (const [why, breakIt] of [
      ['no streaming compile', () => { delete WebAssembly.compileStreaming; }],
      ['the streaming compile fails', () => { WebAssembly.compileStreaming = () => Promise.reject(new TypeError('Incorrect response MIME type')); }],
    ]) {
      const other = await env.browser.newPage();
      other.on('pageerror', (e) => pageErrors.push(`${why}: ${e.message}`));
      await other.evaluateOnNewDocument(breakIt);
      await other.setViewport(PHONE);
      await other.goto(env.url + '?seed=2');
      await other.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
      const summary = await summaryOf(other);
      assert.equal(summary.level, seeded.level, why);
      await waitForGameTime(other, 0.5);
      await other.close();
    }
  });

  test('no page raised an error', () => {
    assert.deepEqual(pageErrors, []);
  });
});
