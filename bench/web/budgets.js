// The web build's budgets, measured in headless Debian chromium on this machine
// (not asserted by the tests; figures for docs/performance.md):
//   node bench/web/budgets.js        (after scripts/build web and scripts/setup --web)
// - the first visit's download: every body the server sent, compressed as sent,
//   from the page's navigation until the service worker holds its offline copy;
// - navigation to the title card's first frame (the start card tapped as soon as it shows);
// - a curl frame at 1366 x 768: the cover's corner held half-way by a finger that
//   keeps moving, the frame's time on the page's thread and the browser's frame interval.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const h = require('../../web/tests/harness');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : NaN;
}

// The server with a request log, which says what went over the wire.
async function loggedServer(log) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vesu-bench-'));
  const portFile = path.join(scratch, 'address');
  const python = require('node:child_process').execFileSync('python3', ['-c', 'import sys; print(sys.executable)'],
    { encoding: 'utf8' }).trim();
  const child = spawn(python, [path.join(h.ROOT, 'web', 'serve.py'), '--root', h.SITE, '--port-file', portFile,
    '--request-log', log], { stdio: 'ignore' });
  for (let i = 0; i < 200 && !fs.existsSync(portFile); i++) await new Promise((r) => setTimeout(r, 50));
  return { url: fs.readFileSync(portFile, 'utf8'), stop: () => child.kill('SIGTERM') };
}

async function firstVisit() {
  const log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'vesu-bench-')), 'requests');
  const server = await loggedServer(log);
  const browser = await h.launchBrowser();
  try {
    const page = await h.openPage(browser, server.url);
    await h.tapToStart(page);
    const times = await page.evaluate(() => ({ firstFrame: window.vesuPage.firstFrameAt }));
    const renderer = (page.bookLog.find((l) => /WEB: drawing with the/.test(l)) || '').replace(/.*with the /, '');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(2000);  // the shelf's covers
    const lines = fs.readFileSync(log, 'utf8').trim().split('\n').map((l) => l.split(' '));
    const bytes = lines.reduce((sum, [, , size]) => sum + Number(size), 0);
    const largest = lines.filter(([, status]) => status === '200').sort((a, b) => b[2] - a[2]).slice(0, 4)
      .map(([p, , size]) => p + ' ' + (size / 1048576).toFixed(2) + ' MB');
    return { requests: lines.length, megabytes: bytes / 1048576, largest, firstFrameMs: times.firstFrame, renderer };
  } finally {
    await browser.closeAll();
    server.stop();
  }
}

// Navigation to the first frame on a later visit (the service worker's copy), three times; the median.
async function laterVisits(server) {
  const browser = await h.launchBrowser();
  try {
    const page = await h.openPage(browser, server.url);
    await h.tapToStart(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const firsts = [];
    for (let i = 0; i < 3; i++) {
      await page.reload();
      await h.tapToStart(page);
      firsts.push(await page.evaluate(() => window.vesuPage.firstFrameAt));
    }
    return median(firsts);
  } finally {
    await browser.closeAll();
  }
}

async function curlFrames(server) {
  const browser = await h.launchBrowser();
  try {
    const page = await h.openPage(browser, server.url);
    await h.tapToStart(page);
    await h.waitForLog(page, /SCENE: switched to MainMenu/);
    await page.waitForTimeout(6000);
    await page.touchscreen.tap(683, 300);  // ends the first visit's tutorial
    await page.waitForTimeout(1000);
    const cdp = await browser.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    await touch('touchStart', 1350, 750);
    for (const [x, y] of [[1335, 742], [1300, 725], [1200, 700], [1000, 640], [820, 568]]) {
      await page.waitForTimeout(50);
      await touch('touchMove', x, y);
    }
    await page.waitForTimeout(500);
    // The finger keeps moving about the middle, so every frame draws a new curl.
    await page.evaluate(() => {
      window.vesuPage.frameTimes.length = 0;
      window.benchIntervals = [];
      let last = null;
      const step = (now) => {
        if (last !== null) window.benchIntervals.push(now - last);
        last = now;
        if (window.benchIntervals.length < 2000) requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
    for (let i = 0; i < 90; i++) {
      await touch('touchMove', 760 + 60 * Math.sin(i / 6), 548 + 20 * Math.cos(i / 6));
      await page.waitForTimeout(33);
    }
    if (process.env.VESU_BENCH_SHOT) await page.screenshot({ path: process.env.VESU_BENCH_SHOT });
    const result = await page.evaluate(() => ({ frames: window.vesuPage.frameTimes.slice(), intervals: window.benchIntervals.slice() }));
    await touch('touchEnd');
    await cdp.detach();
    return {
      frames: result.frames.length,
      threadMedian: median(result.frames), threadP95: percentile(result.frames, 0.95),
      intervalMedian: median(result.intervals), intervalP95: percentile(result.intervals, 0.95),
    };
  } finally {
    await browser.closeAll();
  }
}

(async () => {
  const visit = await firstVisit();
  const server = await h.startServer();
  try {
    const later = await laterVisits(server);
    const curl = await curlFrames(server);
    const f = (n) => n.toFixed(1);
    console.log('web budgets (headless chromium, renderer: ' + visit.renderer + ')');
    console.log('  first visit download: ' + visit.megabytes.toFixed(2) + ' MB compressed in ' + visit.requests +
      ' requests (goal 20 MB); largest: ' + visit.largest.join(', '));
    console.log('  navigation to the title card\'s first frame: first visit ' + f(visit.firstFrameMs) +
      ' ms, later visits (offline copy) ' + f(later) + ' ms median (goal 2000 ms)');
    console.log('  curl frame at 1366 x 768 (' + curl.frames + ' frames): page thread median ' + f(curl.threadMedian) +
      ' ms, p95 ' + f(curl.threadP95) + ' ms; browser frame interval median ' + f(curl.intervalMedian) + ' ms, p95 ' +
      f(curl.intervalP95) + ' ms (goal 16.7 ms)');
  } finally {
    await server.stop();
    server.dispose();
  }
})().catch((error) => { console.error(error); process.exit(1); });
