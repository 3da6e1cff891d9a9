// The harness itself, on a small page of its own: the faults every game run is checked for are
// seen, the page is served as a static host serves it, and hiding the page acts as a phone does.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { realpathSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { isAbsolute, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PhoneBrowser, moveClock, setHidden } from './lib/browser.mjs';
import { shotsDir } from './lib/game.mjs';
import { serveFolder } from './lib/server.mjs';

const root = fileURLToPath(new URL('./fixtures/noisy/', import.meta.url));
let server;
let browser;
before(async () => {
  server = await serveFolder(root.replace(/\/$/, ''));
  browser = await new PhoneBrowser().launch();
});
after(async () => {
  await browser?.dispose();
  await server?.close();
});

test('pictures go outside the sources when no folder is given for them', () => {
  const sources = realpathSync(fileURLToPath(new URL('../../../', import.meta.url)));
  const given = process.env.KESTRUNE_WEB_SHOTS;
  try {
    delete process.env.KESTRUNE_WEB_SHOTS;
    for (const cwd of [fileURLToPath(new URL('.', import.meta.url)), sources]) {
      const was = process.cwd();
      process.chdir(cwd);
      try {
        const inside = relative(sources, realpathSync(shotsDir()));
        assert.ok(inside.startsWith('..') || isAbsolute(inside), `run from ${cwd}: pictures in the sources at ${inside}`);
      } finally {
        process.chdir(was);
      }
    }
    const chosen = join(tmpdir(), 'kestrune-web-shots-chosen');
    process.env.KESTRUNE_WEB_SHOTS = chosen;
    assert.equal(shotsDir(), chosen);
  } finally {
    if (given === undefined) delete process.env.KESTRUNE_WEB_SHOTS;
    else process.env.KESTRUNE_WEB_SHOTS = given;
  }
});

test('console errors, unhandled rejections and uncaught errors are each reported', async () => {
  const page = await browser.page();
  await page.goto(server.url);
  await page.waitForFunction(() => Number(document.getElementById('frames').textContent) > 3);
  assert.deepEqual(browser.takeProblems(), [], 'a quiet page reports nothing');
  for (const [query, expected] of [
    ['console', /console error: the console error/],
    ['reject', /page error: .*the unhandled rejection/],
    ['throw', /page error: .*the uncaught error/],
  ]) {
    await page.goto(`${server.url}?${query}`);
    await page.waitForTimeout(200);
    const problems = browser.takeProblems();
    assert.equal(problems.length, 1, `${query}: ${problems.join('; ')}`);
    assert.match(problems[0], expected);
  }
});

test('a phone page: served compressed, hidden stops its frames, the clock moves forward', async () => {
  const page = await browser.page();
  await page.goto(server.url);
  const view = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio, 'ontouchstart' in window]);
  assert.deepEqual(view, [390, 844, 3, true]);
  const script = server.log.find((e) => e.path === '/noisy.js');
  assert.ok(script && script.bytes > 0, 'the script was served');
  const response = await page.request.get(`${server.url}noisy.js`, { headers: { 'Accept-Encoding': 'gzip' } });
  assert.equal(response.headers()['content-encoding'], 'gzip');

  await setHidden(page, true);
  await page.waitForTimeout(100); // a frame asked for before the page was hidden may still come
  const hiddenAt = await page.evaluate(() => Number(document.getElementById('frames').textContent));
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => Number(document.getElementById('frames').textContent)), hiddenAt,
    'no frame is drawn while hidden');
  const before = await page.evaluate(() => Date.now());
  await moveClock(page, 6 * 3600 * 1000);
  await setHidden(page, false);
  const title = await page.title();
  const shown = Number(title.replace(/^visible at /, ''));
  assert.ok(shown * 1000 - before >= 6 * 3600 * 1000 - 1000, `the clock moved: ${title}`);
  await page.waitForFunction((n) => Number(document.getElementById('frames').textContent) > n, hiddenAt);
  assert.deepEqual(browser.takeProblems(), []);
});
