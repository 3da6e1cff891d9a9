// Installable and offline: a second visit with the network cut starts the game from the service
// worker's copy, and a new build on the host is taken by a later visit.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { PhoneBrowser } from './lib/browser.mjs';
import { openGame, sceneKind, shot, waitForScene, waitForWorker, waitInPage } from './lib/game.mjs';
import { serveFolder } from './lib/server.mjs';

const site = process.env.KESTRUNE_WEB_SITE;
const cleanups = [];
after(async () => {
  for (const c of cleanups.reverse()) await c();
});

async function started(root) {
  const server = await serveFolder(root);
  const browser = await new PhoneBrowser().launch();
  cleanups.push(() => server.close(), () => browser.dispose());
  return { server, browser, page: await browser.page() };
}

async function cacheNames(page) {
  return page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('kestrune-')).sort());
}

test('the manifest makes the game installable with its icons, portrait, in the colours of the page', async () => {
  const { server, browser, page } = await started(site);
  await openGame(page, server.url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const i of m.icons) {
      const img = new Image();
      img.src = new URL(i.src, link.href).href;
      await img.decode();
      icons.push([i.sizes, `${img.naturalWidth}x${img.naturalHeight}`]);
    }
    return { ...m, icons, theme: document.querySelector('meta[name=theme-color]').content };
  });
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.theme_color, manifest.theme);
  assert.deepEqual(manifest.icons, [['192x192', '192x192'], ['512x512', '512x512']], 'each icon is of its size');
  assert.deepEqual(browser.takeProblems(), []);
});

test('a second visit with the network cut starts the game from the service worker', async () => {
  const { server, browser, page } = await started(site);
  await openGame(page, server.url);
  await waitForWorker(page);
  const served = server.log.length;

  server.cut();
  await browser.context.setOffline(true);
  const second = await browser.newPage();
  await page.close();
  await openGame(second, server.url);
  await waitForScene(second, (d) => sceneKind(d) === 'SplashScene' || sceneKind(d) === 'OpeningScene', {
    what: 'the game started offline',
  });
  await shot(second, 'offline-second-visit');
  assert.equal(server.log.length, served, 'nothing was fetched from the host');
  assert.deepEqual(browser.takeProblems(), []);
});

test('a new build on the host is fetched beside the running one and is the one a later visit starts', async () => {
  const root = mkdtempSync(join(tmpdir(), 'kestrune-site-'));
  cleanups.push(() => rmSync(root, { recursive: true, force: true }));
  cpSync(site, root, { recursive: true });
  const { server, browser, page } = await started(root);
  await openGame(page, server.url);
  await waitForWorker(page);
  const oldVersion = JSON.parse(readFileSync(join(root, 'build.json'), 'utf8')).version;
  assert.deepEqual(await cacheNames(page), [`kestrune-${oldVersion}`]);

  // A new build: another version in build.json and in the worker, another page script.
  const newVersion = 'f'.repeat(16);
  for (const f of ['build.json', 'sw.js']) {
    const path = join(root, f);
    writeFileSync(path, readFileSync(path, 'utf8').replaceAll(oldVersion, newVersion));
  }
  writeFileSync(join(root, 'page.js'), readFileSync(join(root, 'page.js'), 'utf8') + '\n// the new build\n');

  // The worker finds the new build at a visit and fetches it beside the old one; it takes over once
  // no page runs the old build (the browser may count the page being reloaded as gone already), so
  // a later visit (at most the second) runs the new build.
  await page.reload();
  await waitInPage(page, async (v) => {
    const reg = await navigator.serviceWorker.getRegistration();
    return !!(reg && (reg.waiting || (await caches.keys()).includes(`kestrune-${v}`)));
  }, newVersion, { timeout: 60000, what: 'the new build fetched' });
  let next = page;
  const versions = [];
  for (let visit = 0; visit < 2 && versions.at(-1) !== newVersion; visit++) {
    const opened = await browser.newPage();
    await next.close();
    next = opened;
    await next.waitForTimeout(1000); // a player opening the game again: the browser has let the new one in
    await openGame(next, server.url);
    versions.push(await next.evaluate(() => window.kestrunePage.version));
  }
  assert.equal(versions.at(-1), newVersion, `the versions of the visits: ${versions.join(', ')}`);
  const script = await next.evaluate(async () => (await (await fetch('page.js')).text()).includes('the new build'));
  assert.ok(script, 'the new page script is the one served');
  await waitInPage(next, async (v) => {
    const keys = (await caches.keys()).filter((k) => k.startsWith('kestrune-'));
    return keys.length === 1 && keys[0] === `kestrune-${v}`;
  }, newVersion, { what: 'only the new build kept' });
  assert.deepEqual(browser.takeProblems(), []);
});
