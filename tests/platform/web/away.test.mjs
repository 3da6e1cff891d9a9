// The game put away on a phone: the page hidden, the clock moved on while it is, the page shown
// again. Time away earns the sleep coins the sleep-coin window offers: nothing under 15 minutes,
// in proportion up to 6 hours, no more after. The saved game comes in through the page's menu.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { PhoneBrowser, moveClock, setHidden } from './lib/browser.mjs';
import { exportSave, importSave, openGame, sceneKind, shot, shownOfKind, waitForFirstFrame, waitForScene } from './lib/game.mjs';
import { serveFolder } from './lib/server.mjs';

const site = process.env.KESTRUNE_WEB_SITE;
const save = readFileSync(fileURLToPath(new URL('../desktop/saves/tower0_top.json', import.meta.url)), 'utf8');
let server;
let browser;
let page;
before(async () => {
  server = await serveFolder(site);
  browser = await new PhoneBrowser().launch();
  page = await browser.page();
  await openGame(page, server.url);
  await importSave(page, save);
  await waitForFirstFrame(page);
  await waitForScene(page, (d) => sceneKind(d) === 'GameScene', { what: 'the imported game', timeout: 20000 });
});
after(async () => {
  await browser?.dispose();
  await server?.close();
});

const sleepWindowShown = (d) => shownOfKind(d, 'SleepCoinWindow').length > 0;

// Hides the page, moves the clock `minutes` on, shows the page; returns what the game then shows
// and the sleep coins of its save.
async function away(minutes) {
  await setHidden(page, true);
  await page.waitForTimeout(300);
  await moveClock(page, minutes * 60000);
  await setHidden(page, false);
  await page.waitForTimeout(1500);
  const dump = await waitForScene(page, () => true);
  return { shown: sleepWindowShown(dump), coins: BigInt((await exportSave(page)).values.SLEEP_COIN_KEY ?? '0') };
}

test('the imported game runs on the main screen with no sleep coins waiting', async () => {
  const values = (await exportSave(page)).values;
  const imported = JSON.parse(save).values;
  assert.equal(values.CURR_TOP_FLOOR_KEY, imported.CURR_TOP_FLOOR_KEY);
  assert.equal(values.HERO_LV_KEY, imported.HERO_LV_KEY);
  assert.deepEqual(browser.takeProblems(), []);
});

test('time away: none under 15 minutes, in proportion up to 6 hours, no more after', async () => {
  const short = await away(10);
  assert.equal(short.shown, false, '10 minutes away: no sleep-coin window');
  assert.equal(short.coins, 0n);

  const two = await away(120);
  assert.equal(two.shown, true, 'two hours away: the sleep-coin window');
  assert.ok(two.coins > 0n, 'with coins');
  await shot(page, 'away-sleep-coins');

  // The window is still up (not collected): eight hours away replaces its coins with six hours'.
  const eight = await away(480);
  assert.equal(eight.shown, true);
  assert.equal(eight.coins, two.coins * 3n, 'six hours is three times two hours');
  assert.deepEqual(browser.takeProblems(), []);
});
