// What the page does for the game as a phone's platform would: sharing a picture where the
// browser has no share sheet, the evening reminder once notifications are allowed, and a file that
// is no saved game refused with the game left as it was.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { PhoneBrowser } from './lib/browser.mjs';
import { exportSave, importSave, openGame, sceneKind, waitForFirstFrame, waitForScene, waitForWorker, waitInPage } from './lib/game.mjs';
import { serveFolder } from './lib/server.mjs';

const site = process.env.KESTRUNE_WEB_SITE;
let server;
let browser;
let page;
before(async () => {
  server = await serveFolder(site);
  browser = await new PhoneBrowser().launch();
  page = await browser.page();
  await openGame(page, server.url);
  await waitForWorker(page);
});
after(async () => {
  await browser?.dispose();
  await server?.close();
});

test('a picture shared where the browser has no share sheet for files is downloaded', async () => {
  const png = await readFile(new URL(`file://${site}/icons/icon-192.png`));
  const [download, how] = await Promise.all([
    page.waitForEvent('download'),
    page.evaluate(
      (bytes) => window.kestrunePage.share('Kestrune', 'cleared', 'http://share.invalid/', new Uint8Array(bytes), 'captureScene1.png'),
      [...png],
    ),
  ]);
  assert.equal(how, 'download');
  assert.equal(download.suggestedFilename(), 'captureScene1.png');
  assert.deepEqual(await readFile(await download.path()), png, 'the picture itself');
  assert.deepEqual(browser.takeProblems(), []);
});

test('the evening reminder is shown through the browser once notifications are allowed, and cancelled', async () => {
  // Not allowed: only the log.
  assert.equal(await page.evaluate(() => window.kestrunePage.scheduleReminder('DAILY_2100', 'm', 0, true, 1440)), false);
  await browser.context.grantPermissions(['notifications'], { origin: server.url });
  assert.equal(await page.evaluate(() => window.kestrunePage.scheduleReminder('DAILY_2100', '勇者「快点改名吧。」', 0, true, 1440)), true);
  const shown = await waitInPage(page, async () => {
    const list = await (await navigator.serviceWorker.getRegistration()).getNotifications({ tag: 'DAILY_2100' });
    return list.length ? list.map((n) => n.body) : null;
  }, undefined, { what: 'the reminder shown' });
  assert.deepEqual(shown, ['勇者「快点改名吧。」']);
  await page.evaluate(() => window.kestrunePage.cancelReminder(''));
  await waitInPage(page, async () => {
    const list = await (await navigator.serviceWorker.getRegistration()).getNotifications({ tag: 'DAILY_2100' });
    return list.length === 0;
  }, undefined, { what: 'the reminder gone' });
  assert.deepEqual(browser.takeProblems(), []);
});

test('a file that is no saved game is refused and the game is the one it was', async () => {
  const before = (await exportSave(page)).values;
  for (const bad of ['{"format": "kestrune-saved-game", "version": 1, "values": {"HERO_LV_KEY": "x"}}', 'not json at all']) {
    await importSave(page, bad);
    await waitForFirstFrame(page);
    await waitForScene(page, (d) => !!sceneKind(d), { what: 'the game again' });
    const note = await page.locator('#toast').textContent();
    assert.match(note, /not loaded/, `the player is told (${note})`);
    const now = (await exportSave(page)).values;
    assert.equal(now.HERO_LV_KEY, before.HERO_LV_KEY);
    assert.equal(now.OP_FINISHED_KEY, before.OP_FINISHED_KEY);
    assert.equal(await page.evaluate(() => sessionStorage.length), 0, 'the refused file is not kept');
  }
  assert.deepEqual(browser.takeProblems(), []);
});

test('a browser without WebGL is told so on the loading screen, and the log says why', async () => {
  const plain = await new PhoneBrowser().launch({}, { flags: ['--disable-webgl', '--disable-3d-apis'] });
  try {
    const without = await plain.page();
    const lines = [];
    without.on('console', (m) => lines.push(m.text()));
    await without.goto(server.url);
    assert.equal(await without.evaluate(() => !!document.createElement('canvas').getContext('webgl')), false,
      'this browser has no WebGL');
    const shown = await waitInPage(without, () => {
      const loading = document.getElementById('loading');
      return loading.classList.contains('failed') && !loading.hidden && loading.querySelector('.status').textContent;
    }, undefined, { timeout: 60000, what: 'the loading screen saying the game cannot start' });
    assert.match(shown, /WebGL/);
    assert.ok(lines.some((l) => /no WebGL/.test(l)), `a log line tells it: ${lines.join(' | ')}`);
    assert.equal(await without.evaluate(() => performance.getEntriesByName('kestrune-first-frame').length), 0,
      'no frame was drawn');
  } finally {
    await plain.dispose();
  }
});
