// The book in a real browser (Debian's chromium, headless): the cover drawn as
// the desktop draws it, a page turned by a finger, the reader's language kept
// across a reload, the book opened offline, the shelf's large covers stored
// reduced, and the reading bot through every scene in both languages. Run by
// scripts/test after building the web site (scripts/build web) and the desktop
// program (the reference frame).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

const DESKTOP = process.env.VESU_DESKTOP_PROGRAM || path.join(h.ROOT, 'build', 'dev', 'desktop', 'vesutarvok');
// The cover fading in after the splash's three seconds, its characters on their way:
// a clock that drifts from the desktop's by a tenth shows here (a frame of the still cover would not).
const COVER_FRAME = 220;
const PHOTO = path.join(h.ROOT, 'docs', 'images', 'child-photo.png');

let server;
before(async () => { server = await h.startServer(); });
after(async () => { await server.stop(); server.dispose(); });

// The desktop's headless picture of frame `frames`, from a fresh data folder.
function desktopFrame(frames) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vesu-desktop-'));
  const picture = path.join(scratch, 'frame.png');
  execFileSync(DESKTOP, ['--headless', '--frames', String(frames), '--screenshot', picture,
    '--data-dir', path.join(scratch, 'data'), '--catalogue-url', server.url.replace(/\/$/, '')], { stdio: 'ignore' });
  const bytes = fs.readFileSync(picture);
  fs.rmSync(scratch, { recursive: true, force: true });
  return bytes;
}

async function storedSettings(page) {
  await page.evaluate(() => window.vesuPage.storageSaved());
  return page.evaluate(() => JSON.parse(Module.FS.readFile('/data/settings.json', { encoding: 'utf8' })));
}

test('the cover on the canvas is the desktop\'s frame of the same number', async () => {
  const reference = desktopFrame(COVER_FRAME);
  const browser = await h.launchBrowser();
  try {
    const page = await h.openPage(browser, server.url + '?stop-at=' + COVER_FRAME);
    await h.tapToStart(page);
    await page.waitForFunction(() => window.vesuPage.stoppedAfter !== null, null, { timeout: 120000 });
    assert.equal(await page.evaluate(() => window.vesuPage.stoppedAfter), COVER_FRAME);
    assert.ok(page.bookLog.some((line) => /WEB: drawing with the opengles2 renderer/.test(line)),
      'the canvas draws through WebGL');
    const shot = await page.screenshot();
    const result = await h.comparePictures(page, shot, reference, 8);
    assert.ok(result.sameSize, 'the canvas is 1366 x 768 like the desktop frame: ' + JSON.stringify(result));
    assert.ok(result.colours > 100, 'the cover is drawn, not blank');
    assert.ok(result.closeShare >= 0.99, 'pixels within 8 of the desktop frame: ' + JSON.stringify(result));
  } finally {
    await browser.closeAll();
  }
});

test('a finger turns the cover to Page0, Indonesian is kept after a reload, and the book opens offline', async () => {
  const browser = await h.launchBrowser();
  try {
    const page = await h.openPage(browser, server.url);
    await h.tapToStart(page);
    assert.equal(await page.textContent('#start-text'), 'Tap to start');
    await h.waitForLog(page, /SCENE: switched to MainMenu/);
    await page.waitForTimeout(6000);  // the cover's intro; a first visit's tutorial follows
    await page.touchscreen.tap(683, 300);  // a touch on the sky ends the tutorial: the corner can be turned
    await page.waitForTimeout(500);
    await page.touchscreen.tap(118, 693);  // the Indonesian button
    await page.waitForTimeout(2000);
    assert.equal((await storedSettings(page)).language, false, 'the choice of Indonesian is stored');

    // The cover's corner dragged over by one finger, through the browser's touch events.
    await h.touchDrag(page, [[1350, 750], [1335, 742], [1300, 725], [1200, 700], [1000, 640], [800, 568], [600, 500],
      [400, 450]]);
    await h.waitForLog(page, /SCENE: switched to Page0/, 20000);
    await page.waitForTimeout(3000);  // Page0's intro
    // The pages ahead asked for their pictures; with no threads the host decoded them between frames.
    assert.ok(await page.evaluate(() => window.vesuPage.picturesDecodedAhead) > 0, 'pictures decoded ahead');

    // The dedication: a name typed, the date picker's OK (its first date), a photo through the file chooser.
    await page.touchscreen.tap(960, 278);
    await page.waitForTimeout(300);
    await page.keyboard.type('Ombrasik', { delay: 30 });  // through the page's text box, as a tablet's keyboard types
    await page.keyboard.press('Backspace');
    await page.touchscreen.tap(960, 398);  // closes the keyboard (the name is stored), opens the date picker
    await page.waitForTimeout(800);
    await page.touchscreen.tap(563, 485);  // OK
    await page.waitForTimeout(500);
    const chooser = page.waitForEvent('filechooser');
    await page.touchscreen.tap(453, 368);
    await (await chooser).setFiles(PHOTO);
    await h.waitForLog(page, /photo|image/i, 10000);
    await page.waitForTimeout(2500);  // the picker takes the picture on its next poll

    // Reload: the book's data comes back from IndexedDB.
    await page.evaluate(() => navigator.serviceWorker.ready);
    page.bookLog = [];
    await page.reload();
    await page.waitForFunction(() => window.vesuPage && window.vesuPage.ready, null, { timeout: 60000 });
    assert.equal(await page.textContent('#start-text'), 'Ketuk untuk mulai');
    await h.tapToStart(page);
    await h.waitForLog(page, /SCENE: switched to MainMenu/);
    const settings = await storedSettings(page);
    assert.equal(settings.language, false, 'Indonesian is still the stored language');
    assert.equal(settings.username, 'Ombrasi');
    assert.equal(settings.birthday, '01 01 2018');
    assert.equal(settings.image, true, 'the photo is stored');
    const stored = await page.evaluate(() => Module.FS.readdir('/data'));
    assert.ok(stored.includes('profile_pic.png'),
      'the photo file is in the browser\'s storage: ' + stored);
    // The shelf's catalogue and covers came through the browser's fetch from the page's own origin.
    const covers = fs.readdirSync(path.join(h.SITE, 'dlc', 'res'));
    assert.deepEqual(covers.filter((name) => !stored.includes(name)), [], 'every cover is stored: ' + stored);
    assert.match(await page.evaluate(() => Module.FS.readFile('/data/dlc.txt', { encoding: 'utf8' })), /kancil/);

    // Offline: nothing answers on the server's port; the service worker's copy opens the book.
    await server.stop();
    await assert.rejects(fetch(server.url), 'nothing answers on the server\'s port');
    page.bookLog = [];
    await page.reload();
    await h.tapToStart(page);
    await h.waitForLog(page, /SCENE: switched to MainMenu/, 30000);
    assert.ok(!page.bookLog.some((line) => /IMAGE: cannot open|FILE: cannot read/.test(line)), 'every asset was there');
  } finally {
    await browser.closeAll();
    if (!server.running) {
      server.dispose();
      server = await h.startServer(server.port);  // the later tests' server, on the same origin
    }
  }
});

test('a first visit from a browser in Indonesian starts the book in Indonesian', async () => {
  const browser = await h.launchBrowser({ locale: 'id-ID' });
  try {
    const page = await h.openPage(browser, server.url);
    await page.waitForFunction(() => window.vesuPage && window.vesuPage.ready, null, { timeout: 60000 });
    assert.equal(await page.textContent('#start-text'), 'Ketuk untuk mulai');
    await h.tapToStart(page);
    await h.waitForLog(page, /SCENE: switched to MainMenu/);
    assert.equal((await storedSettings(page)).language, false, 'Indonesian is chosen and stored');
  } finally {
    await browser.closeAll();
  }
});

// Two covers far larger than the shelf draws them, left half red and right half blue, drawn by the browser.
async function largeCovers(page, sizes) {
  return page.evaluate(async (sizes) => {
    const covers = {};
    for (const [name, type, width, height] of sizes) {
      const canvas = new OffscreenCanvas(width, height);
      const context = canvas.getContext('2d');
      context.fillStyle = 'rgb(220, 40, 40)';
      context.fillRect(0, 0, width / 2, height);
      context.fillStyle = 'rgb(40, 60, 220)';
      context.fillRect(width / 2, 0, width / 2, height);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type, quality: 0.9 })).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      covers[name] = btoa(text);
    }
    return covers;
  }, sizes);
}

// What the book stored as `name` in its data folder: the format's signature, the size, a pixel from each half.
async function storedCover(page, name) {
  return page.evaluate(async (name) => {
    const bytes = Module.FS.readFile('/data/' + name);
    const bitmap = await createImageBitmap(new Blob([bytes]));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const at = (x) => Array.from(context.getImageData(Math.floor(x), Math.floor(bitmap.height / 2), 1, 1).data.slice(0, 3));
    return { signature: Array.from(bytes.subarray(0, 3)), width: bitmap.width, height: bitmap.height,
      left: at(bitmap.width / 4), right: at(bitmap.width * 3 / 4) };
  }, name);
}

test('covers far larger than the shelf draws are stored reduced, from JPEG and from PNG', async () => {
  // No service worker: the shelf's requests reach the test's own catalogue.
  const browser = await h.launchBrowser({ serviceWorkers: 'block' });
  try {
    const page = browser.pages()[0] || await browser.newPage();
    const sizes = [['large-cover.jpg', 'image/jpeg', 4000, 3000], ['large-cover.png', 'image/png', 3000, 2000]];
    const covers = await largeCovers(page, sizes);
    const catalogue = sizes.map(([name], i) => ({ ID: String(i + 1), TITLE: 'Large ' + name, IMG_URL: name,
      LINK_URL: 'http://books.example/' + i, PACKAGE_NAME: 'com.kavro.large' + i }));
    await browser.route(/\/dlc\/index\.php/, (route) => route.fulfill({ contentType: 'application/json',
      body: JSON.stringify(catalogue) }));
    await browser.route(/\/dlc\/res\/large-cover\.(jpg|png)$/, (route) => {
      const name = new URL(route.request().url()).pathname.split('/').pop();
      route.fulfill({ contentType: name.endsWith('.jpg') ? 'image/jpeg' : 'image/png',
        body: Buffer.from(covers[name], 'base64') });
    });
    await h.openPage(browser, server.url);
    await h.tapToStart(page);
    await page.waitForFunction((names) => names.every((name) => Module.FS.readdir('/data').includes(name)),
      sizes.map(([name]) => name), { timeout: 60000, polling: 250 });
    assert.ok(!page.bookLog.some((line) => /FAILED SAVE|IMAGE: cannot decode/.test(line)), page.bookLog.join('\n'));
    for (const [name, type, width, height] of sizes) {
      const stored = await storedCover(page, name);
      const factor = Math.ceil(Math.max(width, height) / 1024);
      assert.deepEqual([stored.width, stored.height], [Math.ceil(width / factor), Math.ceil(height / factor)],
        name + ' reduced by the least whole factor that fits 1024 pixels a side');
      assert.deepEqual(stored.signature, type === 'image/jpeg' ? [0xff, 0xd8, 0xff] : [0x89, 0x50, 0x4e], name);
      const near = (pixel, colour) => pixel.every((c, i) => Math.abs(c - colour[i]) <= 12);
      assert.ok(near(stored.left, [220, 40, 40]) && near(stored.right, [40, 60, 220]),
        name + ' keeps its colours: ' + JSON.stringify(stored));
    }
  } finally {
    await browser.closeAll();
  }
});

for (const mode of ['en-curl', 'id-curl']) {
  test('the reading bot reads every scene in the browser (' + mode + ')', async () => {
    const browser = await h.launchBrowser();
    try {
      const page = await h.openPage(browser, server.url + '?read-through=' + mode);
      await h.tapToStart(page);
      await page.waitForFunction(() => window.vesuPage.readThroughPassed !== null, null,
        { timeout: 600000, polling: 500 });
      const summary = page.bookLog.find((line) => /^read-through: (passed|FAILED)/.test(line)) || '(no summary)';
      assert.equal(await page.evaluate(() => window.vesuPage.readThroughPassed), true, summary);
      const language = mode.startsWith('id') ? 'Indonesian' : 'English';
      assert.match(summary, new RegExp('^read-through: passed in ' + language + ', pages turned by curl: \\d+ scenes read'));
    } finally {
      await browser.closeAll();
    }
  });
}
