// The system's Chromium, driven through the DevTools protocol, as a phone: 390 x 844 CSS pixels at
// a device pixel ratio of 3, with touch. Every page opened here is watched for console errors and
// unhandled errors or rejections; a run that saw one fails.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The browser the tests run: $KESTRUNE_CHROMIUM, else Debian's. Throws with what to do when absent.
export function chromiumPath() {
  const path = process.env.KESTRUNE_CHROMIUM || '/usr/bin/chromium';
  if (!existsSync(path)) {
    throw new Error(
      `no Chromium at ${path}: install Debian's "chromium" (scripts/install-deps does) or set KESTRUNE_CHROMIUM`,
    );
  }
  return path;
}

// What every page gets before its own scripts run:
//   - the page can be hidden and shown as a phone hides it (the test calls setHidden): the
//     document's visibility changes with a visibilitychange event, and animation frames wait while
//     it is hidden, as they do in a hidden tab;
//   - the wall clock (Date) can be moved forward by setClockOffset(ms); the monotonic clock
//     (performance.now) is left alone, as a phone's changed clock leaves it;
//   - unhandled rejections are kept in a list besides being reported as page errors.
function pageHooks() {
  let hidden = false;
  const waiting = [];
  const realRaf = window.requestAnimationFrame.bind(window);
  Object.defineProperty(Document.prototype, 'visibilityState', {
    configurable: true,
    get: () => (hidden ? 'hidden' : 'visible'),
  });
  Object.defineProperty(Document.prototype, 'hidden', { configurable: true, get: () => hidden });
  window.requestAnimationFrame = (cb) => {
    if (!hidden) return realRaf(cb);
    waiting.push(cb);
    return -waiting.length;
  };
  window.__kestruneTest = {
    setHidden(h) {
      if (h === hidden) return;
      hidden = h;
      document.dispatchEvent(new Event('visibilitychange'));
      if (!hidden) for (const cb of waiting.splice(0)) realRaf(cb);
    },
    offset: 0,
    rejections: [],
  };
  const RealDate = Date;
  const test = window.__kestruneTest;
  class ShiftedDate extends RealDate {
    constructor(...args) {
      if (args.length === 0) super(RealDate.now() + test.offset);
      else super(...args);
    }
    static now() {
      return RealDate.now() + test.offset;
    }
  }
  window.Date = ShiftedDate;
  window.addEventListener('unhandledrejection', (e) => test.rejections.push(String(e.reason && e.reason.stack || e.reason)));
}

// A browser with a profile of its own (kept until dispose, so that a relaunch finds the same
// storage). Options: offline-first tests set { serviceWorkers: 'allow' } (the default).
export class PhoneBrowser {
  constructor() {
    this.profile = mkdtempSync(join(tmpdir(), 'kestrune-web-'));
    this.problems = [];
    this.context = null;
  }

  // `device` overrides the phone's viewport, pixel ratio or touch (the benchmarks draw the same
  // pixels as a desktop window of the design aspect); `flags` are more Chromium switches
  // (--disable-webgl for a browser without WebGL).
  async launch(device = {}, { flags = [] } = {}) {
    this.device = { ...PHONE, ...this.device, ...device };
    const args = ['--disable-gpu', '--no-first-run', '--disable-background-timer-throttling', ...flags];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    this.context = await chromium.launchPersistentContext(this.profile, {
      executablePath: chromiumPath(),
      headless: true,
      args,
      ...this.device,
      acceptDownloads: true,
    });
    await this.context.addInitScript(pageHooks);
    this.context.on('page', (page) => this.watch(page));
    for (const page of this.context.pages()) this.watch(page);
    return this;
  }

  watch(page) {
    if (page.__kestruneWatched) return;
    page.__kestruneWatched = true;
    page.on('console', (msg) => {
      if (msg.type() !== 'error') return;
      const where = msg.location()?.url;
      this.problems.push(`console error: ${msg.text()}${where ? ` (${where})` : ''}`);
    });
    page.on('pageerror', (err) => this.problems.push(`page error: ${err.stack || err.message}`));
  }

  // The first page of the profile (a persistent context opens one), else a new one.
  async page() {
    const open = this.context.pages().filter((p) => !p.isClosed());
    const page = open.length ? open[0] : await this.context.newPage();
    this.watch(page);
    return page;
  }

  async newPage() {
    const page = await this.context.newPage();
    this.watch(page);
    return page;
  }

  // Ends the browser (its storage stays in the profile for the next launch).
  async close() {
    if (this.context) await this.context.close();
    this.context = null;
  }

  // Kills every process of this browser at once (SIGKILL): no page hears that it goes. The profile
  // stays for the next launch.
  async kill() {
    const { readdirSync, readFileSync } = await import('node:fs');
    for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
      let cmdline = '';
      try {
        cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      } catch {
        continue;
      }
      if (cmdline.includes(this.profile)) {
        try {
          process.kill(Number(pid), 'SIGKILL');
        } catch {
          /* gone already */
        }
      }
    }
    await this.context?.close().catch(() => {});
    this.context = null;
  }

  // The errors seen so far, and forgets them.
  takeProblems() {
    return this.problems.splice(0);
  }

  async dispose() {
    await this.close().catch(() => {});
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export async function setHidden(page, hidden) {
  await page.evaluate((h) => window.__kestruneTest.setHidden(h), hidden);
}

export async function moveClock(page, ms) {
  await page.evaluate((d) => {
    window.__kestruneTest.offset += d;
  }, ms);
}
