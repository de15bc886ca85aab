// What the browser tests share: the site's server, Debian's chromium driven by
// playwright-core, the page's notices, touches through the browser's own touch
// input, and pixel comparisons done in the browser.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.VESU_WEB_SITE || path.join(ROOT, 'build', 'web');

// The chromium on PATH (or VESU_CHROMIUM): Playwright must not fetch a browser of its own.
function findChromium() {
  if (process.env.VESU_CHROMIUM) return process.env.VESU_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch (e) { /* not this one */ }
  }
  throw new Error('no chromium on PATH (scripts/setup --web installs it)');
}

// The Python interpreter itself: a launcher in between (a version manager's
// shim) may run it as a child, which a stop signal to the launcher misses.
const PYTHON = execFileSync('python3', ['-c', 'import sys; print(sys.executable)'], { encoding: 'utf8' }).trim();

// Starts web/serve.py on a free port (or `port`); resolves to { url, port, running, stop(), dispose() }.
async function startServer(port = 0) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vesu-web-'));
  const portFile = path.join(scratch, 'address');
  const child = spawn(PYTHON, [path.join(ROOT, 'web', 'serve.py'), '--root', SITE, '--port', String(port),
    '--port-file', portFile], { stdio: ['ignore', 'ignore', 'inherit'] });
  for (let i = 0; i < 200 && !fs.existsSync(portFile); i++) {
    if (child.exitCode !== null) throw new Error('the web server did not start');
    await new Promise((r) => setTimeout(r, 50));
  }
  if (!fs.existsSync(portFile)) throw new Error('the web server did not report its address');
  const url = fs.readFileSync(portFile, 'utf8');
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    const kill = setTimeout(() => child.kill('SIGKILL'), 5000);
    child.once('exit', () => { clearTimeout(kill); resolve(); });
    child.kill('SIGTERM');
  });
  return {
    url,
    port: Number(new URL(url).port),
    get running() { return child.exitCode === null && child.signalCode === null; },
    stop,
    dispose: () => fs.rmSync(scratch, { recursive: true, force: true }),
  };
}

// A fresh profile each time; `options` may add Playwright's context options (a locale, say).
async function launchBrowser(options = {}) {
  const userData = fs.mkdtempSync(path.join(os.tmpdir(), 'vesu-chromium-'));
  const context = await chromium.launchPersistentContext(userData, {
    ...options,
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
    viewport: { width: 1366, height: 768 },
    deviceScaleFactor: 1,
    hasTouch: true,
  });
  context.closeAll = async () => {
    await context.close();
    fs.rmSync(userData, { recursive: true, force: true });
  };
  return context;
}

// A page that keeps what the book logs, for waitForLog.
async function openPage(context, url) {
  const page = context.pages()[0] || await context.newPage();
  page.bookLog = [];
  page.on('console', (message) => {
    page.bookLog.push(message.text());
    if (process.env.VESU_WEB_TEST_LOG) console.error('[page] ' + message.text());
  });
  page.on('pageerror', (error) => page.bookLog.push('PAGE ERROR: ' + error.message));
  await page.goto(url);
  return page;
}

async function waitForLog(page, pattern, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const line = page.bookLog.find((text) => pattern.test(text));
    if (line) return line;
    if (Date.now() > end) {
      throw new Error('the book never logged ' + pattern + '; its last lines:\n' + page.bookLog.slice(-15).join('\n'));
    }
    await page.waitForTimeout(50);
  }
}

// Waits for the start card and taps it (a touch, as a child's finger would).
async function tapToStart(page) {
  await page.waitForFunction(() => window.vesuPage && window.vesuPage.ready, null, { timeout: 60000 });
  await page.tap('#start');
  await page.waitForFunction(() => window.vesuPage.firstFrameAt !== null, null, { timeout: 60000 });
}

// One finger's drag through `points` ([x, y] in CSS pixels), through the browser's touch input.
async function touchDrag(page, points, stepMs = 50) {
  const cdp = await page.context().newCDPSession(page);
  const at = ([x, y]) => [{ x, y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  for (const point of points.slice(1)) {
    await page.waitForTimeout(stepMs);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(point) });
  }
  await page.waitForTimeout(stepMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Compares two PNGs (buffers) in the page: the share of pixels whose every
// channel is within `tolerance`, and the largest difference seen.
async function comparePictures(page, first, second, tolerance) {
  return page.evaluate(async ([a, b, tolerance]) => {
    async function pixels(base64) {
      const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    }
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.width !== y.width || x.height !== y.height) {
      return { sameSize: false, sizes: [x.width, x.height, y.width, y.height] };
    }
    let close = 0, largest = 0, colours = new Set();
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(x.data[i + c] - y.data[i + c]));
      largest = Math.max(largest, worst);
      if (worst <= tolerance) close++;
      if (colours.size < 1000) colours.add((x.data[i] << 16) | (x.data[i + 1] << 8) | x.data[i + 2]);
    }
    return { sameSize: true, closeShare: close / (x.width * x.height), largest, colours: colours.size };
  }, [first.toString('base64'), second.toString('base64'), tolerance]);
}

module.exports = { ROOT, SITE, findChromium, startServer, launchBrowser, openPage, waitForLog, tapToStart, touchDrag,
  comparePictures };
