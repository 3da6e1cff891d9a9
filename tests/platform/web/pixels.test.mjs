// The main screen in the browser against the headless shell's picture of the same game at the same
// frame: tower 0 from its own save, the same seed and clock, taps on floor 1 at the same frames,
// both drawn at 1170 x 2532 (the phone's 390 x 844 at a pixel ratio of 3). At frame 1200 the
// heroes have fought and coins have come in, so a game that went another way shows.
//
// First the game itself: its node tree in the page is the headless shell's, node for node (all but
// the page's own platform panels, which the headless tower mode has none of).
//
// How close, measured per pixel as the largest difference of its three channels (0..255):
//   - outside text, a pixel "differs" when that is more than 2 (blending may round the last bit
//     differently); at most 1 in 1000 such pixels may differ (the GPU samples the edges of scaled
//     pictures a little differently from the software renderer: about 1 200 of 2.9 million here);
//     a unit missing or moved, another number or a shifted layout is many thousands;
//   - inside the text labels' boxes (grown by 3 pixels), where the browser's font engine draws
//     instead of FreeType, at most a fifth of the pixels may differ by more than 64.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { PhoneBrowser } from './lib/browser.mjs';
import { nodes, openGame, scene, shotsDir } from './lib/game.mjs';
import { compare, readPicture, textBoxes } from './lib/pixels.mjs';
import { serveFolder } from './lib/server.mjs';

const site = process.env.KESTRUNE_WEB_SITE;
const headless = process.env.KESTRUNE_HEADLESS;
const FRAME = Number(process.env.KESTRUNE_PIXELS_FRAME || 1200);
const TAPS = '60:320,500;120:320,500;180:320,500';
const flags = ['--tower', '0', '--seed', '3', '--clock', '1700000000', '--edition', 'zh'];
// The scene without the platform's panels over it.
function gameTree(node) {
  return { ...node, children: (node.children || []).filter((c) => c.kind !== 'platform::PanelOverlay').map(gameTree) };
}

// "path: what differs" for each node of one tree that the other does not have alike.
function treeDifferences(a, b, path = '', out = []) {
  const here = `${path}/${(a || b).kind}${(a || b).name ? `:${(a || b).name}` : ''}`;
  const own = (n) => n && JSON.stringify({ ...n, children: undefined });
  if (!a || !b) {
    out.push(`${here}: only in the ${a ? 'page' : 'headless shell'}`);
    return out;
  }
  if (own(a) !== own(b)) out.push(`${here}: ${own(a)} against ${own(b)}`);
  const n = Math.max((a.children || []).length, (b.children || []).length);
  for (let i = 0; i < n; ++i) treeDifferences((a.children || [])[i], (b.children || [])[i], here, out);
  return out;
}

const work = mkdtempSync(join(tmpdir(), 'kestrune-pixels-'));
after(() => rmSync(work, { recursive: true, force: true }));

test(`the main screen at frame ${FRAME} is the headless shell's but for edges outside text, and close in text`, async () => {
  assert.ok(headless, 'KESTRUNE_HEADLESS names the headless shell');
  execFileSync(headless, ['tower', ...flags, '--size', '1170x2532', '--frames', String(FRAME), '--taps', TAPS,
    '--shots', String(FRAME), '--dump-scene', String(FRAME), '--out', work, '--mute'], { stdio: 'pipe' });
  const expected = readPicture(join(work, `tower0_${String(FRAME).padStart(5, '0')}.png`));
  const layout = JSON.parse(readFileSync(join(work, `scene_${FRAME}.json`), 'utf8'));

  const server = await serveFolder(site);
  const browser = await new PhoneBrowser().launch();
  try {
    const page = await browser.page();
    const query = new URLSearchParams({ tower: '0', seed: '3', clock: '1700000000', edition: 'zh', mute: '' });
    await openGame(page, `${server.url}?${query}`);
    // From here the test steps the game itself, frame by frame, as the headless shell does: each
    // tap down before its frame, up before the next (through the shell's own pointer entry).
    const count = await page.evaluate(() => {
      Module.kestrune.pause(true);
      return Module.kestrune.frameCount();
    });
    assert.ok(count < 60, `the page paused before the first tap (at frame ${count})`);
    const stepTo = (frame) => page.evaluate((f) => Module.kestrune.frames(f - Module.kestrune.frameCount()), frame);
    const pointer = (phase, x, y) =>
      page.evaluate(([ph, fx, fy]) => Module._kestrune_pointer(ph, fx, fy), [phase, x, y]);
    // The launch interstitial the page's platform shows (the headless tower mode shows none) is
    // tapped away just before the first tap, wherever the page happened to pause: left there, it
    // would take the first tap meant for the tower. The game sees no part of that tap.
    const taps = TAPS.split(';').filter((t) => Number(t.split(':')[0]) < FRAME);
    const firstTap = Number((taps[0] || `${FRAME}:`).split(':')[0]);
    await stepTo(Math.max(count, firstTap - 2));
    const beforeTaps = await scene(page);
    const overlay = [...nodes(beforeTaps.root)].find((n) => n.kind === 'platform::PanelOverlay');
    if ([...nodes(overlay)].some((n) => n.shown && /interstitial/.test(n.text || ''))) {
      await pointer(0, 0.5, 0.5);
      await pointer(2, 0.5, 0.5);
    }
    await stepTo(Math.max(count, firstTap - 1)); // the platform's panels follow at the next frame
    const stillCovered = [...nodes((await scene(page)).root)].some(
      (n) => n.shown && /interstitial/.test(n.text || ''));
    assert.ok(!stillCovered, 'the interstitial is gone before the first tap');
    for (const tap of taps) {
      const [frame, at] = tap.split(':');
      const [x, y] = at.split(',').map(Number);
      const fx = x / layout.visibleSize[0];
      const fy = 1 - y / layout.visibleSize[1];
      await stepTo(Number(frame) - 1);
      await pointer(0, fx, fy);
      await stepTo(Number(frame));
      await pointer(2, fx, fy);
    }
    await stepTo(FRAME);
    const dump = await scene(page);
    assert.equal(dump.frame, FRAME, 'the page holds the frame asked for');
    // The same game: the same nodes in the same places with the same texts and pictures.
    const differences = treeDifferences(gameTree(dump.root), gameTree(layout.root));
    assert.deepEqual(differences.slice(0, 5), [], `${differences.length} nodes differ from the headless shell's`);
    if (FRAME >= 1200) {
      const coins = [...nodes(dump.root)].find((n) => n.name === 'coinLabels[0]');
      assert.ok(coins && Number(coins.text) > 0, `coins have come in by frame ${FRAME}: ${coins && coins.text}`);
    }
    // The canvas alone: the page's own button over its corner is left out of the picture.
    await page.evaluate(() => (document.getElementById('menu-button').style.visibility = 'hidden'));
    const canvas = await page.locator('#canvas').boundingBox();
    const path = join(shotsDir(), 'pixels-web.png');
    await page.screenshot({ path, clip: canvas });
    await page.evaluate(() => (document.getElementById('menu-button').style.visibility = ''));
    execFileSync('cp', [join(work, `tower0_${String(FRAME).padStart(5, '0')}.png`), join(shotsDir(), 'pixels-headless.png')]);
    const actual = readPicture(path);
    const result = compare(actual, expected, textBoxes(layout, expected.width, expected.height), 2);
    const strong = compare(actual, expected, textBoxes(layout, expected.width, expected.height), 64);
    console.log(`outside text: ${result.outside.differing} of ${result.outside.pixels} pixels differ; ` +
      `in text: ${strong.text.differing} of ${strong.text.pixels} by more than 64 (mean difference ${result.text.meanDifference.toFixed(1)})`);
    assert.ok(result.outside.differing <= result.outside.pixels / 1000, 'outside text the same but for edges');
    assert.ok(strong.text.differing <= strong.text.pixels / 5, 'text within the tolerance');
    assert.deepEqual(browser.takeProblems(), []);
  } finally {
    await browser.dispose();
    await server.close();
  }
});
