// The game in a page, as a test looks at it and plays it: the running scene's node tree (the scene
// inspector, through the page), touches at design points turned into the page's touches, and the
// saved game read back from the file the page's menu downloads.
import { readFile } from 'node:fs/promises';
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Where the tests leave their pictures (for a person to look at): $KESTRUNE_WEB_SHOTS (CTest sets
// a folder in the build), else a folder in the system's temporary folder. Never the folder the
// test runs in: run-test runs from the sources, and pictures there end up in a commit.
export function shotsDir() {
  const dir = process.env.KESTRUNE_WEB_SHOTS || join(tmpdir(), 'kestrune-web-shots');
  mkdirSync(dir, { recursive: true });
  return dir;
}

export async function shot(page, name) {
  const path = join(shotsDir(), `${name}.png`);
  await page.screenshot({ path });
  return path;
}

// Opens the game and waits for its first drawn frame (the loading screen gone).
export async function openGame(page, url, { timeout = 60000 } = {}) {
  await page.goto(url);
  await waitForFirstFrame(page, timeout);
}

export async function waitForFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => performance.getEntriesByName('kestrune-first-frame').length > 0, null, {
    timeout,
  });
}

// The running scene as the scene inspector writes it:
// { frame, visibleOrigin, visibleSize, root: { kind, name, worldBox: [x, y, w, h], shown, children } }.
export async function scene(page) {
  const text = await page.evaluate(() => {
    // Not before the game has started (Module.calledRun) and drawn its first frame: a call into it
    // while it loads would run its code before its own start-up and stop it.
    if (typeof Module === 'undefined' || !Module.calledRun || typeof Module._kestrune_page_scene_dump !== 'function')
      return null;
    if (!performance.getEntriesByName('kestrune-first-frame').length) return null;
    Module._kestrune_page_scene_dump();
    return Module.kestrunePage.sceneText;
  });
  return text ? JSON.parse(text) : null;
}

export function* nodes(node) {
  if (!node) return;
  yield node;
  for (const c of node.children || []) yield* nodes(c);
}

// The kind of the running scene's layer (SplashScene, OpeningScene, GameScene, SelectScene).
export function sceneKind(dump) {
  if (!dump) return null;
  const layer = (dump.root && dump.root.children ? dump.root.children : []).find((c) => c.kind !== 'platform::PanelOverlay');
  return layer ? layer.kind : null;
}

export function shownOfKind(dump, kind) {
  return [...nodes(dump.root)].filter((n) => n.kind === kind && n.shown);
}

export function centre(node) {
  const [x, y, w, h] = node.worldBox;
  return { x: x + w / 2, y: y + h / 2 };
}

// Waits until `fn` (run in the page, may be async) answers truthy; returns the answer.
export async function waitInPage(page, fn, arg, { timeout = 30000, every = 200, what = 'the page' } = {}) {
  const until = Date.now() + timeout;
  for (;;) {
    const answer = await page.evaluate(fn, arg).catch(() => null);
    if (answer) return answer;
    if (Date.now() > until) throw new Error(`${what}: not within ${timeout} ms`);
    await page.waitForTimeout(every);
  }
}

// The service worker runs the page and holds the build (its install has finished).
export async function waitForWorker(page, timeout = 60000) {
  await waitInPage(page, async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return !!(reg && reg.active && reg.active.state === 'activated' && navigator.serviceWorker.controller);
  }, undefined, { timeout, what: 'the service worker' });
}

// Waits until `test(dump)` holds for a dump of the running scene; returns that dump.
export async function waitForScene(page, test, { timeout = 30000, every = 100, what = 'the scene' } = {}) {
  const until = Date.now() + timeout;
  let last;
  while (Date.now() < until) {
    last = await scene(page).catch(() => null); // null while the page (re)loads
    if (last && test(last)) return last;
    await page.waitForTimeout(every);
  }
  throw new Error(`${what} did not come within ${timeout} ms; last scene ${sceneKind(last)} at frame ${last && last.frame}`);
}

// The page point (CSS pixels) of a design point (origin bottom-left, y up) of the dump's view.
export async function pagePoint(page, dump, p) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const [ox, oy] = dump.visibleOrigin || [0, 0];
  const [vw, vh] = dump.visibleSize;
  return {
    x: box.left + ((p.x - ox) / vw) * box.width,
    y: box.top + (1 - (p.y - oy) / vh) * box.height,
  };
}

// A finger's tap: down, held about as long as a person's tap (a few frames), up.
export async function tapDesign(page, dump, p, holdMs = 80) {
  const at = await pagePoint(page, dump, p);
  page.__kestruneTouch ??= await page.context().newCDPSession(page);
  const cdp = page.__kestruneTouch;
  const point = { x: at.x, y: at.y, radiusX: 4, radiusY: 4, force: 1, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The saved game, downloaded through the page's menu, as the file's JSON.
export async function exportSave(page) {
  await page.click('#menu-button');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('[data-action="export"]')]);
  const path = await download.path();
  return JSON.parse(await readFile(path, 'utf8'));
}

// A saved game's file given to the page's menu; the page starts again with it.
export async function importSave(page, text) {
  await page.click('#menu-button');
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('[data-action="import"]')]);
  await Promise.all([
    page.waitForNavigation(),
    chooser.setFiles({ name: 'save.json', mimeType: 'application/json', buffer: Buffer.from(text) }),
  ]);
}
