// Saves that survive: a level won and the tab closed right away is still won when the game is
// opened again, at every delay a player could manage; the page counts a save as written only
// once IndexedDB has it; a damaged save starts the game at the first level with one line said.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { PHONE, openBrowser, parseSummary, sleep, storedFile } from './browser.mjs';

let env;
const pageErrors = [];

async function open(context, query = '') {
  const page = await context.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  await page.setViewport(PHONE);
  await page.goto(env.url + query);
  await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
  return page;
}
const levelOf = async (page) => parseSummary(await page.evaluate(() => window.outpostSummary())).level;

// Wins the level being played, as the last enemy falling does; returns the level saved.
const win = (page) => page.evaluate(() => {
  window.outpostCompleteLevel();
  return Number((window.outpostSummary().match(/ level=(\d+)/) || [])[1]);
});

before(async () => { env = await openBrowser(); });
after(async () => {
  await env?.browser.close();
  env?.server.close();
});

describe('saves in the browser', () => {
  test('a save counts as written only once IndexedDB holds it, a few milliseconds after the win', async () => {
    const context = await env.browser.createBrowserContext();
    const page = await open(context);
    const windows = [];
    for (let i = 0; i < 10; ++i) {
      const [level, ms] = await page.evaluate(() => new Promise((done) => {
        const before = window.outpostSavesWritten, start = performance.now();
        window.outpostCompleteLevel();
        const level = Number((window.outpostSummary().match(/ level=(\d+)/) || [])[1]);
        const wait = () => (window.outpostSavesWritten > before ? done([level, performance.now() - start]) : setTimeout(wait, 0));
        wait();
      }));
      windows.push(ms);
      const stored = await storedFile(page, 'dat.sm');
      assert.ok(stored !== null, 'the save is in IndexedDB once reported written');
      assert.equal(await levelOf(page), level);
    }
    windows.sort((a, b) => a - b);
    console.log(`# from the win to the save reported written: median ${windows[5].toFixed(1)} ms, at most ${windows[9].toFixed(1)} ms`);
    await context.close();
  });

  test('the page asks once for its storage to be kept, after the first save written', async () => {
    const context = await env.browser.createBrowserContext();
    const page = await context.newPage();
    page.on('pageerror', (e) => pageErrors.push(e.message));
    // Counts the asks, across reloads; the browser's answer stays "not kept" (as for a page
    // seldom used), so only the page's own memory of having asked stops a second ask.
    await page.evaluateOnNewDocument(() => {
      if (!navigator.storage) return;  // not a secure page (the first, blank one)
      navigator.storage.persisted = () => Promise.resolve(false);
      navigator.storage.persist = () => {
        localStorage.setItem('asks', String(Number(localStorage.getItem('asks') || 0) + 1));
        return Promise.resolve(false);
      };
    });
    await page.setViewport(PHONE);
    await page.goto(env.url);
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    const asks = () => page.evaluate(() => Number(localStorage.getItem('asks') || 0));
    for (let i = 0; i < 2; ++i) {
      const before = await page.evaluate(() => window.outpostSavesWritten);
      await win(page);
      await page.waitForFunction((n) => window.outpostSavesWritten > n, { timeout: 5000 }, before);
    }
    await sleep(100);
    assert.equal(await asks(), 1, 'asked once, after the first save');
    await page.reload();
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    await win(page);
    await sleep(300);
    assert.equal(await asks(), 1, 'and not again on the next visit');
    await context.close();
  });

  for (const delay of [0, 5, 20, 100]) {
    test(`a level won and the tab closed ${delay} ms later is still won on reopening (20 tries)`, async () => {
      const context = await env.browser.createBrowserContext();
      let page = await open(context);
      let lost = 0;
      for (let i = 0; i < 20; ++i) {
        const saved = await win(page);
        if (delay) await sleep(delay);
        await page.close();
        page = await open(context);
        if ((await levelOf(page)) !== saved) ++lost;
      }
      await context.close();
      console.log(`# tab closed ${delay} ms after the win: ${lost} of 20 saves lost`);
      assert.equal(lost, 0);
    });
  }

  test('a damaged or half-written save starts the game at the first level with one line said', async () => {
    const context = await env.browser.createBrowserContext();
    let page = await open(context);
    await win(page);
    await page.waitForFunction(() => !window.Module.outpostPersistPending(), { timeout: 5000 });
    // Cut the stored save down to its first 20 bytes, as a write broken off would leave it.
    await page.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open('/data');
      open.onsuccess = () => {
        const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
        const get = store.get('/data/dat.sm');
        get.onsuccess = () => {
          const entry = get.result;
          entry.contents = entry.contents.slice(0, 20);
          entry.timestamp = new Date();
          store.put(entry, '/data/dat.sm').onsuccess = () => { open.result.close(); done(); };
        };
        get.onerror = fail;
      };
      open.onerror = fail;
    }));
    await page.close();
    page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => pageErrors.push(e.message));
    await page.setViewport(PHONE);
    await page.goto(env.url);
    await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
    assert.equal(await levelOf(page), 0, 'the game starts, at the first level');
    const said = lines.filter((l) => /save file .* is not a saved game/.test(l));
    assert.equal(said.length, 1, `one line about the save: ${lines.join(' | ')}`);
    await context.close();
  });

  test('no page raised an error', () => {
    assert.deepEqual(pageErrors, []);
  });
});
