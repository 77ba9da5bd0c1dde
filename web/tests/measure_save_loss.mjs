// Measures how often a won level's save is lost when the browser is killed (SIGKILL, as a phone
// kills a browser it needs the memory of) or the tab is closed 0, 5, 20 and 100 ms after the win,
// and how often once the page had reported the save written. Not part of ./test (a browser is
// started anew for every try, which takes minutes); run it after a web build:
//   OUTPOST_WEB_SITE=build-web/site node web/tests/measure_save_loss.mjs [TRIES]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { PHONE, chromiumArgs, findChromium, parseSummary, sleep } from './browser.mjs';
import { startServer } from '../serve.mjs';

const tries = Number(process.argv[2] || 20);
const site = process.env.OUTPOST_WEB_SITE;
if (!site) {
  console.error('OUTPOST_WEB_SITE names no built page');
  process.exit(2);
}
const { server, url } = await startServer(site, 0);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'outpost-save-loss-'));
const launch = () => puppeteer.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs(), userDataDir: profile });

async function open(browser) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.goto(url);
  await page.waitForFunction(() => window.outpostFirstFrameMs > 0, { timeout: 30000 });
  return page;
}
const levelOf = async (page) => parseSummary(await page.evaluate(() => window.outpostSummary())).level;

// One try: win, wait `delay` ms (or until the page says the save is written), end the browser or
// the tab, and look again.
async function attempt(browser, how, delay) {
  let page = await open(browser);
  const saved = await page.evaluate((untilWritten) => new Promise((done) => {
    const before = window.outpostSavesWritten;
    window.outpostCompleteLevel();
    const level = Number((window.outpostSummary().match(/ level=(\d+)/) || [])[1]);
    if (!untilWritten) { done(level); return; }
    const wait = () => (window.outpostSavesWritten > before ? done(level) : setTimeout(wait, 0));
    wait();
  }), delay === 'written');
  if (typeof delay === 'number' && delay > 0) await sleep(delay);
  if (how === 'killed') {
    browser.process().kill('SIGKILL');
    await new Promise((done) => browser.process().once('exit', done));
    browser = await launch();
  } else {
    await page.close();
  }
  page = await open(browser);
  const lost = (await levelOf(page)) !== saved;
  await page.close();
  return { browser, lost };
}

let browser = await launch();
// A build from before the page reported its saves written has only the delays to try.
const probe = await open(browser);
const reports = await probe.evaluate(() => typeof window.outpostSavesWritten === 'number');
await probe.close();
const rows = [];
for (const how of ['closed', 'killed']) {
  for (const delay of [0, 5, 20, 100, ...(reports ? ['written'] : [])]) {
    let lost = 0;
    for (let i = 0; i < tries; ++i) {
      const r = await attempt(browser, how, delay);
      browser = r.browser;
      if (r.lost) ++lost;
    }
    const row = `${how === 'closed' ? 'tab closed   ' : 'browser killed'} ${String(delay).padStart(7)}${typeof delay === 'number' ? ' ms' : '   '}: ${lost} of ${tries} lost`;
    console.log(row);
    rows.push(row);
  }
}
await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
