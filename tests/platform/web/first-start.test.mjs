// A player's first start on a phone, by touch only, and the save it leaves kept across a reload, a
// closed and reopened page and a killed browser.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { PhoneBrowser } from './lib/browser.mjs';
import { centre, exportSave, openGame, sceneKind, shot, shownOfKind, tapDesign, waitForScene, scene } from './lib/game.mjs';
import { serveFolder } from './lib/server.mjs';

const site = process.env.KESTRUNE_WEB_SITE;
let server;
let browser;
before(async () => {
  server = await serveFolder(site);
  browser = await new PhoneBrowser().launch();
});
after(async () => {
  await browser?.dispose();
  await server?.close();
});

function assertQuiet() {
  assert.deepEqual(browser.takeProblems(), [], 'no console error, uncaught error or unhandled rejection');
}

// The values a player's progress is read back by: coins, floor, levels.
function progress(save) {
  const v = save.values;
  return {
    coins: BigInt(v.CURR_COIN_KEY),
    floor: v.CURR_TOP_FLOOR_KEY,
    levels: { tower: v.CURR_TOWER_KEY, hero: v.HERO_LV_KEY, companions: v.SOLDIER_LV_KEY, magics: v.MAGIC_LV_KEY },
    tutorial: [v.OP_FINISHED_KEY, v.TU_FINISHED_KEY],
  };
}

// The game plays on between two reads (its heroes earn coins and may open the next floor), so
// coins and floor may only have grown; everything else is the same.
function assertKept(now, before, when) {
  assert.deepEqual(now.levels, before.levels, `levels ${when}`);
  assert.deepEqual(now.tutorial, before.tutorial, `tutorial ${when}`);
  assert.ok(now.coins >= before.coins, `coins ${when}: ${now.coins} after ${before.coins}`);
  assert.ok(now.floor >= before.floor, `floor ${when}: ${now.floor} after ${before.floor}`);
}

test('a first start by touch: splash, opening, tutorial, main screen, and a tap on floor 1 summons a hero', async () => {
  const page = await browser.page();
  await openGame(page, server.url);
  await waitForScene(page, (d) => sceneKind(d) === 'SplashScene', { what: 'the splash' });
  await page.waitForTimeout(600); // the loading screen fades out
  await shot(page, 'first-start-1-splash');

  // The opening story goes on with a tap anywhere.
  let dump = await waitForScene(page, (d) => sceneKind(d) === 'OpeningScene', { what: 'the opening', timeout: 15000 });
  await page.waitForTimeout(1500);
  await shot(page, 'first-start-2-opening');
  const deadline = Date.now() + 240000;
  while (sceneKind(dump) !== 'GameScene') {
    assert.ok(Date.now() < deadline, 'the opening never ended');
    await tapDesign(page, dump, { x: dump.visibleSize[0] / 2, y: dump.visibleSize[1] / 2 });
    await page.waitForTimeout(500);
    dump = await scene(page);
  }

  // The tutorial: the hand points at what to touch and taps in place there; it is touched once it
  // has rested a while (on its way it rests too, where a touch does nothing). Between steps it is
  // gone while the game waits for the player's coins; the save says when the tutorial is done.
  let steps = 0;
  let restingSince = null;
  let lastBox = '';
  let goneSince = null;
  let done = false;
  while (!done && Date.now() < deadline) {
    dump = await scene(page);
    const [hand] = shownOfKind(dump, 'TutorialHand');
    if (!hand) {
      goneSince ??= Date.now();
      if (Date.now() - goneSince > 8000) {
        done = (await exportSave(page)).values.TU_FINISHED_KEY === true;
        goneSince = Date.now();
      }
      await page.waitForTimeout(250);
      continue;
    }
    goneSince = null;
    const box = JSON.stringify(hand.worldBox);
    if (box !== lastBox) {
      lastBox = box;
      restingSince = Date.now();
    } else if (Date.now() - restingSince > 1200) {
      if (steps === 1) await shot(page, 'first-start-3-tutorial');
      await tapDesign(page, dump, centre(hand));
      steps++;
      if (process.env.KESTRUNE_WEB_DEBUG) console.log(`tutorial touch ${steps} at ${JSON.stringify(centre(hand))} frame ${dump.frame}`);
      lastBox = '';
      await page.waitForTimeout(600);
      continue;
    }
    await page.waitForTimeout(100);
  }
  assert.ok(steps >= 3, `the tutorial's hand was followed through its steps (${steps} touches)`);
  const save = await exportSave(page);
  assert.deepEqual(progress(save).tutorial, [true, true], 'the opening and the tutorial are done');
  await shot(page, 'first-start-4-main-screen');

  // A tap on floor 1 summons a hero there.
  dump = await scene(page);
  const heroes = shownOfKind(dump, 'Hero').length;
  const floors = [...shownOfKind(dump, 'Floor')];
  assert.ok(floors.length > 0, 'the tower shows its floors');
  const floor1 = floors.reduce((low, f) => (f.worldBox[1] < low.worldBox[1] ? f : low));
  await tapDesign(page, dump, centre(floor1));
  dump = await waitForScene(page, (d) => shownOfKind(d, 'Hero').length > heroes, { what: 'a new hero', timeout: 5000 });
  await shot(page, 'first-start-5-hero');
  assertQuiet();
});

test('the save is kept across a reload, a closed and reopened page and a killed browser', async () => {
  let page = await browser.page();
  const first = progress(await exportSave(page));

  await page.reload();
  await waitForScene(page, (d) => sceneKind(d) === 'GameScene', { what: 'the main screen after a reload', timeout: 20000 });
  assertKept(progress(await exportSave(page)), first, 'after a reload');

  const fresh = await browser.newPage();
  await page.close();
  page = fresh;
  await openGame(page, server.url);
  await waitForScene(page, (d) => sceneKind(d) === 'GameScene', { what: 'the main screen in a new tab', timeout: 20000 });
  assertKept(progress(await exportSave(page)), first, 'after the tab was closed and the game opened again');

  // Killed: no page is told it goes away. What the store had taken is still there. (Tried here:
  // a completed IndexedDB transaction survives the kill; a localStorage value set a second before
  // it does not, Chromium writes those to disk seconds later.)
  await browser.kill();
  await browser.launch();
  page = await browser.page();
  await openGame(page, server.url);
  await waitForScene(page, (d) => sceneKind(d) === 'GameScene', { what: 'the main screen after a kill', timeout: 20000 });
  assertKept(progress(await exportSave(page)), first, 'after the browser was killed');
  assertQuiet();
});
