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
//     Beside it: how much of the canvas the game drew again a frame and, as the floor under it, a
//     page with only a canvas of the same size and an animation-frame loop (web_blank_canvas_cpu_vs_native:
//     the canvas left alone; in brackets, with 64 x 64 pixels of it changed each frame).
//   web_frame_vs_native: CPU time per drawn frame of the main screen of tower 4 with a full field
//     (the tower's bot summoning heroes on its highest floor) and the shop open, in the browser
//     against the desktop window; frames counted by each game's own frame counter.
//
// The browser runs headless with the tests' switches (tests/platform/web/lib/browser.mjs): no GPU
// (this machine has none, so WebGL is drawn in software, as on a phone browser without one), no
// first-run screens and no throttled timers; nothing else a player's browser would not have.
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

// The CPU ticks (user + system) of each process whose command line holds `marker`, or of `pids`,
// with its Chromium process kind (browser, renderer, gpu-process, utility ...).
function cpuReading({ marker, pids }) {
  const reading = new Map();
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (pids ? !pids.includes(Number(pid)) : !cmdline.includes(marker)) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const kind = (/--type=([a-z-]+)/.exec(cmdline) || [null, 'browser'])[1];
      reading.set(pid, { ticks: Number(fields[11]) + Number(fields[12]), kind }); // utime, stime
    } catch {
      /* the process ended */
    }
  }
  return reading;
}

// The ticks spent between two readings, in all and per kind ("renderer 12.3 s, gpu-process
// 20.1 s, ..."). Per process: one that ended between them is left out (it would count its whole
// life against the figure), one that started counts from its start.
function cpuSpent(before, after) {
  let ticks = 0;
  const byKind = {};
  for (const [pid, { ticks: t, kind }] of after) {
    const d = t - (before.get(pid)?.ticks || 0);
    ticks += d;
    byKind[kind] = (byKind[kind] || 0) + d;
  }
  const kinds = Object.entries(byKind)
    .map(([k, t]) => [k, t / ticksPerSecond])
    .filter(([, sec]) => sec > 0.05)
    .sort((x, y) => y[1] - x[1])
    .map(([k, sec]) => `${k} ${sec.toFixed(1)} s`)
    .join(', ');
  return { ticks, kinds };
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
const BENCH_PIXELS = { width: 780, height: 1170 };

// Counts, in the page, the canvas pixels the game's WebGL clears (each frame's damage is cleared
// before it is drawn again) and the draw calls: what the browser's software GL is asked to shade.
function countDamage() {
  const seen = { cleared: 0, draws: 0 };
  window.__kestruneDamage = seen;
  for (const C of [window.WebGL2RenderingContext, window.WebGLRenderingContext]) {
    if (!C) continue;
    const p = C.prototype;
    const { scissor, enable, disable, clear, drawElements } = p;
    let box = null;
    let cut = false;
    p.scissor = function (x, y, w, h) {
      box = [w, h];
      return scissor.call(this, x, y, w, h);
    };
    p.enable = function (cap) {
      if (cap === this.SCISSOR_TEST) cut = true;
      return enable.call(this, cap);
    };
    p.disable = function (cap) {
      if (cap === this.SCISSOR_TEST) cut = false;
      return disable.call(this, cap);
    };
    p.clear = function (mask) {
      seen.cleared += cut && box ? box[0] * box[1] : this.drawingBufferWidth * this.drawingBufferHeight;
      return clear.call(this, mask);
    };
    p.drawElements = function (...a) {
      seen.draws += 1;
      return drawElements.apply(this, a);
    };
  }
}

async function webRun(busy) {
  const server = await serveFolder(site);
  const browser = await new PhoneBrowser().launch(BENCH_DEVICE);
  try {
    await browser.context.addInitScript(countDamage);
    const page = await browser.page();
    await openGame(page, `${server.url}?tower=4${busy ? '&bot' : ''}&mute`);
    let dump = await waitForScene(page, (d) => sceneKind(d) === 'GameScene', { timeout: 60000, what: 'tower 4' });
    if (busy) {
      await sleep(seconds * 1000); // the bot fills the field
      dump = await scene(page);
      await openShop(page, dump);
    }
    await sleep(2000);
    const damage = () => page.evaluate(() => ({ ...window.__kestruneDamage }));
    const f0 = (await scene(page)).frame;
    const d0 = await damage();
    const r0 = cpuReading({ marker: browser.profile });
    await sleep(seconds * 1000);
    const spent = cpuSpent(r0, cpuReading({ marker: browser.profile }));
    const d1 = await damage();
    const f1 = (await scene(page)).frame;
    const frames = Math.max(1, f1 - f0);
    const share = (d1.cleared - d0.cleared) / frames / (BENCH_PIXELS.width * BENCH_PIXELS.height);
    const drawn = `canvas redrawn ${(share * 100).toFixed(1)} % a frame, ${((d1.draws - d0.draws) / frames).toFixed(1)} draw calls a frame`;
    return { ticks: spent.ticks, frames: f1 - f0, kinds: spent.kinds, drawn };
  } finally {
    await browser.dispose();
    await server.close();
  }
}

// What the browser costs with no game in it, for the same wall time and on the same phone: a page
// holding only a canvas of the game's pixel size with the game's WebGL context, and a loop on
// animation frames that (`touch`) clears a 64 x 64 square of it each frame, or leaves it alone.
// The floor under the idle figure: what any page that changes its canvas pays here.
async function anchorRun(touch) {
  const browser = await new PhoneBrowser().launch(BENCH_DEVICE);
  try {
    const page = await browser.page();
    await page.setContent(
      `<!doctype html><body style="margin:0;background:#000"><canvas width=${BENCH_PIXELS.width} ` +
        `height=${BENCH_PIXELS.height} style="width:100%"></canvas>`,
    );
    await page.evaluate((touchEach) => {
      const gl = document.querySelector('canvas').getContext('webgl2', {
        alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: false,
        preserveDrawingBuffer: true,
      });
      gl.clearColor(0.1, 0.1, 0.2, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      window.__frames = 0;
      const step = () => {
        window.__frames += 1;
        if (touchEach) {
          gl.enable(gl.SCISSOR_TEST);
          gl.scissor(100, 100, 64, 64);
          gl.clearColor((window.__frames % 60) / 60, 0.3, 0.4, 1);
          gl.clear(gl.COLOR_BUFFER_BIT);
        }
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    }, touch);
    await sleep(2000);
    const r0 = cpuReading({ marker: browser.profile });
    await sleep(seconds * 1000);
    return cpuSpent(r0, cpuReading({ marker: browser.profile }));
  } finally {
    await browser.dispose();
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
    const r0 = cpuReading({ pids: [game.pid] });
    await sleep(seconds * 1000);
    const { ticks } = cpuSpent(r0, cpuReading({ pids: [game.pid] }));
    const f1 = (await inspect()).frame;
    return { ticks, frames: f1 - f0 };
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
  const blank = await anchorRun(false);
  const touched = await anchorRun(true);
  const cpu = (ticks) => `${(ticks / ticksPerSecond).toFixed(2)} s`;
  console.log(
    `web_idle_cpu_vs_native: ${(webIdle.ticks / Math.max(1, nativeIdle.ticks)).toFixed(2)} ` +
      `(${cpu(webIdle.ticks)} against ${cpu(nativeIdle.ticks)} of CPU in ${seconds} s; ` +
      `browser: ${webIdle.kinds}; ${webIdle.drawn}; a page with only the canvas: ${cpu(blank.ticks)} ` +
      `left alone, ${cpu(touched.ticks)} with 64 x 64 pixels of it changed each frame)`,
  );
  console.log(
    `web_blank_canvas_cpu_vs_native: ${(blank.ticks / Math.max(1, nativeIdle.ticks)).toFixed(2)} ` +
      `(the canvas left alone; ${(touched.ticks / Math.max(1, nativeIdle.ticks)).toFixed(2)} with 64 x 64 pixels changed each frame)`,
  );
  const webBusy = await webRun(true);
  const nativeBusy = await desktopRun(true);
  const webMs = (webBusy.ticks / ticksPerSecond / Math.max(1, webBusy.frames)) * 1000;
  const nativeMs = (nativeBusy.ticks / ticksPerSecond / Math.max(1, nativeBusy.frames)) * 1000;
  console.log(
    `web_frame_vs_native: ${(webMs / nativeMs).toFixed(2)} ` +
      `(${webMs.toFixed(2)} ms of CPU a frame over ${webBusy.frames} frames against ${nativeMs.toFixed(2)} ms over ${nativeBusy.frames}; ` +
      `browser: ${webBusy.kinds}; ${webBusy.drawn})`,
  );
}

main().catch((e) => {
  say(e.stack || String(e));
  process.exit(1);
});
