// The browser backend in the game's page: labels take the room they take on the desktop (the
// browser's text laid out with the desktop's metrics), the page makes no sound before the player
// touches it and plays the music from the first touch, and an idle screen is drawn again only
// where it changes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { PhoneBrowser } from './lib/browser.mjs';
import { nodes, openGame, scene } from './lib/game.mjs';
import { serveFolder } from './lib/server.mjs';

const site = process.env.KESTRUNE_WEB_SITE;
const headless = process.env.KESTRUNE_HEADLESS;
const FRAME = 600;
const flags = { tower: '0', seed: '3', clock: '1700000000', edition: 'zh' };
const work = mkdtempSync(join(tmpdir(), 'kestrune-backend-'));
let server;
before(async () => {
  server = await serveFolder(site);
});
after(async () => {
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

// Counts what the page asks of WebGL and of Web Audio (an init script, before the game loads).
function countCalls() {
  window.__calls = { draws: 0, audioContexts: 0, sourcesStarted: 0 };
  for (const C of [window.WebGL2RenderingContext, window.WebGLRenderingContext]) {
    if (!C) continue;
    const draw = C.prototype.drawElements;
    C.prototype.drawElements = function (...a) {
      window.__calls.draws++;
      return draw.apply(this, a);
    };
  }
  const Real = window.AudioContext;
  if (!Real) return;
  window.AudioContext = function (...a) {
    window.__calls.audioContexts++;
    const context = new Real(...a);
    const make = context.createBufferSource.bind(context);
    context.createBufferSource = () => {
      const source = make();
      const start = source.start.bind(source);
      source.start = (...b) => {
        window.__calls.sourcesStarted++;
        return start(...b);
      };
      return source;
    };
    return context;
  };
}

const calls = (page) => page.evaluate(() => ({ ...window.__calls, frame: Module.kestrune.frameCount() }));

// Every label of a scene dump (those of the hidden panels too, laid out all the same): its text and
// where it stands, with its size.
function labels(dump) {
  return [...nodes(dump.root)]
    .filter((n) => n.kind === 'Label' && n.text)
    .map((n) => ({ key: `${n.text} @ ${n.position.map(Math.round).join(',')}`, size: n.size }));
}

test('labels take the room they take on the desktop, within a pixel', async () => {
  assert.ok(headless, 'KESTRUNE_HEADLESS names the headless shell');
  execFileSync(headless, ['tower', '--tower', flags.tower, '--seed', flags.seed, '--clock', flags.clock,
    '--edition', flags.edition, '--frames', String(FRAME), '--dump-scene', String(FRAME), '--out', work, '--mute'],
  { stdio: 'pipe' });
  const desktop = labels(JSON.parse(readFileSync(join(work, `scene_${FRAME}.json`), 'utf8')));

  const browser = await new PhoneBrowser().launch();
  try {
    const page = await browser.page();
    await openGame(page, `${server.url}?${new URLSearchParams({ ...flags, mute: '' })}`);
    await page.evaluate((f) => {
      Module.kestrune.pause(true);
      Module.kestrune.frames(Math.max(0, f - Module.kestrune.frameCount()));
    }, FRAME);
    const web = new Map(labels(await scene(page)).map((l) => [l.key, l.size]));
    let compared = 0;
    for (const { key, size } of desktop) {
      if (!web.has(key)) continue;
      const [w, h] = web.get(key);
      // Line heights are the desktop's exactly; a line's width may differ by the rounding of a
      // kerning pair.
      assert.ok(Math.abs(w - size[0]) <= 1 && h === size[1],
        `"${key}": ${w} x ${h} in the browser, ${size[0]} x ${size[1]} on the desktop`);
      ++compared;
    }
    console.log(`${compared} labels of the desktop's ${desktop.length} compared`);
    assert.ok(compared >= 10 && compared >= desktop.length * 0.8,
      `${compared} of the desktop's ${desktop.length} labels found in the page`);
    assert.deepEqual(browser.takeProblems(), []);
  } finally {
    await browser.dispose();
  }
});

test('no sound before the first touch, the music from it on, none at all when muted', async () => {
  const browser = await new PhoneBrowser().launch();
  try {
    await browser.context.addInitScript(countCalls);
    const page = await browser.page();
    await openGame(page, server.url);
    await page.waitForTimeout(1500);
    const untouched = await calls(page);
    assert.equal(untouched.audioContexts, 0, 'the page made an AudioContext before a touch');
    await page.touchscreen.tap(195, 500);
    await page.waitForFunction(() => window.__calls.sourcesStarted > 0, null, { timeout: 20000 });
    const touched = await calls(page);
    assert.equal(touched.audioContexts, 1);
    // Muted, a touch makes no sound either.
    await page.goto(`${server.url}?mute=`);
    await page.waitForFunction(() => performance.getEntriesByName('kestrune-first-frame').length > 0);
    await page.touchscreen.tap(195, 500);
    await page.waitForTimeout(1500);
    assert.equal((await calls(page)).audioContexts, 0, 'a muted page made an AudioContext');
    assert.deepEqual(browser.takeProblems(), []);
  } finally {
    await browser.dispose();
  }
});

test('an idle screen is drawn again only where it changes', async () => {
  const browser = await new PhoneBrowser().launch();
  try {
    await browser.context.addInitScript(countCalls);
    const page = await browser.page();
    await openGame(page, `${server.url}?${new URLSearchParams({ ...flags, mute: '' })}`);
    // The game steps itself; the main screen with no hero on the field moves only its monsters.
    await page.waitForTimeout(3000);
    const before = await calls(page);
    await page.waitForTimeout(3000);
    const later = await calls(page);
    const frames = later.frame - before.frame;
    const perFrame = (later.draws - before.draws) / frames;
    assert.ok(frames > 30, `the game stepped ${frames} frames`);
    // A whole frame of the main screen takes dozens of draw calls; most idle frames take none.
    assert.ok(perFrame < 2, `${perFrame.toFixed(2)} draw calls a frame over ${frames} frames`);
    assert.deepEqual(browser.takeProblems(), []);
  } finally {
    await browser.dispose();
  }
});
