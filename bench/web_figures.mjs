// The web build's figures, measured side by side with the desktop shell in one run on this machine
// (bench/run-all runs it when both builds are there):
//
//   web_first_frame_seconds: from the start of the navigation to the game's first drawn frame (the
//     splash), on a cold cache (a new browser profile each time), from a loopback host; the
//     median of five.
//   web_transfer_bytes: every byte a first visit downloads, compressed as the host serves it
//     (gzip where the browser asks for it), until the service worker holds the build.
//   web_idle_cpu_vs_native: CPU seconds of every process of the browser while the idle main screen
//     of tower 4 plays for the same wall time, against the desktop window's on the same screen.
//   web_frame_vs_native: CPU time per drawn frame of the main screen of tower 4 with a full field
//     (the tower's bot summoning heroes on its highest floor) and the shop open, in the browser
//     against the desktop window; frames counted by each game's own frame counter.
//
// Both games draw the same pixels, the design aspect at 780 x 1170: the page is a phone of 390 x 585
// at a device pixel ratio of 2, the window is 780 x 1170 under Xvfb. Usage:
//   node bench/web_figures.mjs --site build-web/site --desktop build/platform/desktop/kestrune [--quick]
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PhoneBrowser } from '../tests/platform/web/lib/browser.mjs';
import { centre, nodes, openGame, scene, sceneKind, tapDesign, waitForScene, waitForWorker } from '../tests/platform/web/lib/game.mjs';
import { serveFolder } from '../tests/platform/web/lib/server.mjs';

const args = process.argv.slice(2);
const arg = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};
const site = arg('site', 'build-web/site');
const desktop = arg('desktop', 'build/platform/desktop/kestrune');
const quick = args.includes('--quick');
const seconds = quick ? 6 : 20;
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const say = (line) => process.stderr.write(`web_figures: ${line}\n`);

// CPU ticks (user + system) of the processes whose command line holds `marker`, or of `pids`;
// `byKind` gets them per Chromium process kind (browser, renderer, gpu-process, utility ...).
function cpuTicks({ marker, pids }, byKind = null) {
  let ticks = 0;
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (pids ? !pids.includes(Number(pid)) : !cmdline.includes(marker)) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const t = Number(fields[11]) + Number(fields[12]); // utime, stime
      ticks += t;
      if (byKind) {
        const kind = (/--type=([a-z-]+)/.exec(cmdline) || [null, 'browser'])[1];
        byKind[kind] = (byKind[kind] || 0) + t;
      }
    } catch {
      /* the process ended */
    }
  }
  return ticks;
}

// "renderer 12.3 s, gpu-process 20.1 s, ..." of the ticks per kind between two readings.
function kinds(before, after) {
  return Object.keys(after)
    .map((k) => [k, (after[k] - (before[k] || 0)) / ticksPerSecond])
    .filter(([, s]) => s > 0.05)
    .sort((a, b) => b[1] - a[1])
    .map(([k, s]) => `${k} ${s.toFixed(1)} s`)
    .join(', ');
}

async function firstFrameSeconds() {
  const runs = [];
  for (let i = 0; i < (quick ? 3 : 5); i++) {
    const server = await serveFolder(site);
    const browser = await new PhoneBrowser().launch();
    try {
      const page = await browser.page();
      await openGame(page, server.url);
      runs.push(await page.evaluate(() => performance.getEntriesByName('kestrune-first-frame')[0].startTime / 1000));
    } finally {
      await browser.dispose();
      await server.close();
    }
  }
  return median(runs);
}

async function transferBytes() {
  const server = await serveFolder(site);
  const browser = await new PhoneBrowser().launch();
  try {
    const page = await browser.page();
    await openGame(page, server.url);
    await waitForWorker(page);
    await sleep(1000); // anything the page still asks for
    return server.log.reduce((sum, e) => sum + e.bytes, 0);
  } finally {
    await browser.dispose();
    await server.close();
  }
}

// The page on tower 4; `busy` fills the field and opens the shop. Returns { ticks, frames }.
const BENCH_DEVICE = { viewport: { width: 390, height: 585 }, deviceScaleFactor: 2 };

async function webRun(busy) {
  const server = await serveFolder(site);
  const browser = await new PhoneBrowser().launch(BENCH_DEVICE);
  try {
    const page = await browser.page();
    await openGame(page, `${server.url}?tower=4${busy ? '&bot' : ''}&mute`);
    let dump = await waitForScene(page, (d) => sceneKind(d) === 'GameScene', { timeout: 60000, what: 'tower 4' });
    if (busy) {
      await sleep(seconds * 1000); // the bot fills the field
      dump = await scene(page);
      await openShop(page, dump);
    }
    await sleep(2000);
    const f0 = (await scene(page)).frame;
    const k0 = {};
    const t0 = cpuTicks({ marker: browser.profile }, k0);
    await sleep(seconds * 1000);
    const k1 = {};
    const t1 = cpuTicks({ marker: browser.profile }, k1);
    const f1 = (await scene(page)).frame;
    return { ticks: t1 - t0, frames: f1 - f0, kinds: kinds(k0, k1) };
  } finally {
    await browser.dispose();
    await server.close();
  }
}

// The footer's shop button, found in the scene as the player sees it.
function shopButton(dump) {
  const footer = [...nodes(dump.root)].find((n) => n.kind === 'GameSceneFooter');
  const items = [...nodes(footer)].filter((n) => n.kind === 'ImageMenuItem' && n.shown);
  const shop = items.find((n) => /shop/i.test(n.name || '') || /shop/i.test(n.picture || ''));
  return shop || null;
}

async function openShop(page, dump) {
  const button = shopButton(dump);
  if (!button) throw new Error('no shop button in the footer');
  await tapDesign(page, dump, centre(button));
}

// The desktop window on tower 4 under Xvfb; `busy` as above (clicked with xdotool). Frames are
// counted by the window's scene inspector (F12 writes the frame's node tree).
async function desktopRun(busy) {
  const data = mkdtempSync(join(tmpdir(), 'kestrune-bench-'));
  const display = `:${200 + Math.floor(Math.random() * 100)}`;
  const xvfb = spawn('Xvfb', [display, '-screen', '0', '800x1200x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  await sleep(1000);
  const env = { ...process.env, DISPLAY: display };
  const game = spawn(desktop, ['--size', '780x1170', '--mute', '--data-dir', data, '--tower', '4', ...(busy ? ['--bot'] : [])], {
    env,
    stdio: 'ignore',
  });
  const xdo = (...a) => execFileSync('xdotool', a, { env, encoding: 'utf8' }).trim();
  const dumps = () => readdirSync(data).filter((f) => /^scene_\d+\.json$/.test(f));
  const inspect = async () => {
    const before = new Set(dumps());
    const win = xdo('search', '--sync', '--name', 'Kestrune').split('\n')[0];
    xdo('windowfocus', '--sync', win);
    xdo('key', 'F12');
    for (let i = 0; i < 50; i++) {
      const fresh = dumps().filter((f) => !before.has(f));
      if (fresh.length) return JSON.parse(readFileSync(join(data, fresh[0]), 'utf8'));
      await sleep(100);
    }
    throw new Error('the window wrote no scene');
  };
  try {
    await sleep(5000);
    if (busy) {
      await sleep(seconds * 1000);
      const dump = await inspect();
      const button = shopButton(dump);
      if (!button) throw new Error('no shop button in the window');
      const c = centre(button);
      const [vw, vh] = dump.visibleSize;
      const win = xdo('search', '--name', 'Kestrune').split('\n')[0];
      xdo('mousemove', '--window', win, String(Math.round((c.x / vw) * 780)), String(Math.round((1 - c.y / vh) * 1170)));
      xdo('click', '1');
    }
    if (process.env.KESTRUNE_BENCH_SHOTS) {
      await sleep(1500);
      execFileSync('import', ['-window', 'root', '-resize', '25%', join(process.env.KESTRUNE_BENCH_SHOTS, `desktop-${busy ? 'busy' : 'idle'}.png`)], { env });
    }
    await sleep(2000);
    const f0 = (await inspect()).frame;
    const t0 = cpuTicks({ pids: [game.pid] });
    await sleep(seconds * 1000);
    const t1 = cpuTicks({ pids: [game.pid] });
    const f1 = (await inspect()).frame;
    return { ticks: t1 - t0, frames: f1 - f0 };
  } finally {
    game.kill('SIGTERM');
    await sleep(500);
    xvfb.kill();
    rmSync(data, { recursive: true, force: true });
  }
}

async function main() {
  if (arg('only') === 'desktop') {
    console.log(JSON.stringify([await desktopRun(false), await desktopRun(true)]));
    return;
  }
  if (!existsSync(join(site, 'index.html'))) {
    say(`no web build at ${site}`);
    process.exit(2);
  }
  const first = await firstFrameSeconds();
  console.log(`web_first_frame_seconds: ${first.toFixed(3)} (median, cold cache, loopback)`);
  const bytes = await transferBytes();
  console.log(`web_transfer_bytes: ${bytes} (${(bytes / 1048576).toFixed(2)} MiB, first visit, as served)`);
  if (!existsSync(desktop)) {
    say(`no desktop build at ${desktop}: the figures against it are left out`);
    return;
  }
  const webIdle = await webRun(false);
  const nativeIdle = await desktopRun(false);
  console.log(
    `web_idle_cpu_vs_native: ${(webIdle.ticks / Math.max(1, nativeIdle.ticks)).toFixed(2)} ` +
      `(${(webIdle.ticks / ticksPerSecond).toFixed(2)} s against ${(nativeIdle.ticks / ticksPerSecond).toFixed(2)} s of CPU in ${seconds} s; ` +
      `browser: ${webIdle.kinds})`,
  );
  const webBusy = await webRun(true);
  const nativeBusy = await desktopRun(true);
  const webMs = (webBusy.ticks / ticksPerSecond / Math.max(1, webBusy.frames)) * 1000;
  const nativeMs = (nativeBusy.ticks / ticksPerSecond / Math.max(1, nativeBusy.frames)) * 1000;
  console.log(
    `web_frame_vs_native: ${(webMs / nativeMs).toFixed(2)} ` +
      `(${webMs.toFixed(2)} ms of CPU a frame over ${webBusy.frames} frames against ${nativeMs.toFixed(2)} ms over ${nativeBusy.frames}; ` +
      `browser: ${webBusy.kinds})`,
  );
}

main().catch((e) => {
  say(e.stack || String(e));
  process.exit(1);
});
