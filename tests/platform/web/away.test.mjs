// The game put away on a phone: the page hidden, the clock moved on while it is, the page shown
// again. Time away earns the sleep coins the sleep-coin window offers: nothing under 15 minutes,
// in proportion up to 6 hours, no more after. The saved game comes in through the page's menu
// (the coins offered are read off the window: a saved-game file does not carry them).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { PhoneBrowser, moveClock, setHidden } from './lib/browser.mjs';
import { centre, exportSave, importSave, nodes, openGame, sceneKind, shot, shownOfKind, tapDesign, waitForFirstFrame, waitForScene } from './lib/game.mjs';
import { serveFolder } from './lib/server.mjs';

const site = process.env.KESTRUNE_WEB_SITE;
// Tower 0 at its top floor: the floor the reward is counted by stays while the test is away.
const save = readFileSync(fileURLToPath(new URL('../desktop/saves/tower0_top.json', import.meta.url)), 'utf8');
let server;
let browser;
let page;
before(async () => {
  server = await serveFolder(site);
  browser = await new PhoneBrowser().launch();
  page = await browser.page();
  // The English edition: its window shows the coins to the last digit the Chinese one shows, in
  // as many groups of three digits as that takes.
  await openGame(page, `${server.url}?edition=en`);
  await importSave(page, save);
  await waitForFirstFrame(page);
  await waitForScene(page, (d) => sceneKind(d) === 'GameScene', { what: 'the imported game', timeout: 20000 });
});
after(async () => {
  await browser?.dispose();
  await server?.close();
});

// The coins the sleep-coin window offers, read as the player reads them: its digit labels, each
// followed by the picture of its unit (万, 億 ... in groups of four digits; K, M ... in groups of
// three in the English edition), the last one without. 0n when no window is shown.
function offered(dump) {
  const [window] = shownOfKind(dump, 'SleepCoinWindow');
  if (!window) return 0n;
  let value = 0n;
  let digits = null;
  for (const n of nodes(window)) {
    if (!n.shown) continue;
    if (n.kind === 'AtlasLabel' && /^sleepCoinLabel_/.test(n.name)) {
      if (digits !== null) value += digits;
      digits = BigInt(n.text.replace(/\D/g, '') || '0');
    }
    const unit = /number_shop_digit_(\d+)\.png$/.exec(n.picture || '');
    if (unit && digits !== null) {
      const group = /\/EN\//.test(n.picture) ? 3n : 4n;
      value += digits * 10n ** (group * (BigInt(unit[1]) + 1n));
      digits = null;
    }
  }
  return digits !== null ? value + digits : value;
}

// Hides the page, moves the clock `minutes` on, shows the page; returns whether the sleep-coin
// window is up and the coins it offers.
async function away(minutes) {
  await setHidden(page, true);
  await page.waitForTimeout(300);
  await moveClock(page, minutes * 60000);
  await setHidden(page, false);
  await page.waitForTimeout(1500);
  // Read until two looks a moment apart agree (the window is filled in as it opens).
  let dump = await waitForScene(page, () => true);
  for (let look = 0; look < 10; look++) {
    await page.waitForTimeout(300);
    const again = await waitForScene(page, () => true);
    const same = offered(again) === offered(dump);
    dump = again;
    if (same) break;
  }
  return { shown: shownOfKind(dump, 'SleepCoinWindow').length > 0, coins: offered(dump) };
}

test('the imported game runs on the main screen with no sleep coins waiting', async () => {
  assert.equal(offered(await waitForScene(page, () => true)), 0n);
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

  // Collected with the window's button, as a player does (a first tap may only close the
  // interstitial that coming back can show over it); then eight hours away.
  for (let tries = 0; tries < 3; tries++) {
    const dump = await waitForScene(page, () => true);
    if (shownOfKind(dump, 'SleepCoinWindow').length === 0) break;
    const [ok] = [...nodes(dump.root)].filter((n) => n.name === 'sleepCoinOkButton' && n.shown);
    assert.ok(ok, 'the window has its button');
    await tapDesign(page, dump, centre(ok));
    await page.waitForTimeout(800);
  }
  await waitForScene(page, (d) => shownOfKind(d, 'SleepCoinWindow').length === 0, { what: 'the window closed' });
  const eight = await away(480);
  assert.equal(eight.shown, true);
  assert.equal(eight.coins, two.coins * 3n, 'six hours is three times two hours');
  assert.deepEqual(browser.takeProblems(), []);
});
