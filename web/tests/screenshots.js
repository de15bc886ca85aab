// Pictures of the book in the browser for docs/images (not a test):
//   node web/tests/screenshots.js OUT_FOLDER
// The cover, the cover's corner turned half-way by a finger, Page0 filled in
// (a name typed, a birthday picked, a photo chosen through the file chooser),
// and the shelf of other books with the catalogue from the book's own origin.
'use strict';
const path = require('node:path');
const h = require('./harness');

const out = path.resolve(process.argv[2] || '.');
const PHOTO = path.join(h.ROOT, 'docs', 'images', 'child-photo.png');

(async () => {
  const server = await h.startServer();
  const browser = await h.launchBrowser();
  try {
    const page = await h.openPage(browser, server.url);
    await h.tapToStart(page);
    await h.waitForLog(page, /SCENE: switched to MainMenu/);
    await page.waitForTimeout(6000);
    await page.screenshot({ path: path.join(out, 'web-cover.png') });
    await page.touchscreen.tap(683, 300);  // ends the first visit's tutorial
    await page.waitForTimeout(1000);

    // Half-way: the finger held over the middle of the page.
    const cdp = await browser.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    await touch('touchStart', 1350, 750);
    for (const [x, y] of [[1335, 742], [1300, 725], [1200, 700], [1000, 640], [820, 568], [700, 530]]) {
      await page.waitForTimeout(50);
      await touch('touchMove', x, y);
    }
    await page.waitForTimeout(600);
    await page.screenshot({ path: path.join(out, 'web-cover-curl.png') });
    for (const [x, y] of [[500, 480], [300, 440]]) {
      await page.waitForTimeout(50);
      await touch('touchMove', x, y);
    }
    await touch('touchEnd');
    await h.waitForLog(page, /SCENE: switched to Page0/, 20000);
    await page.waitForTimeout(3000);

    // Page0: the name, the birthday, the photo.
    await page.touchscreen.tap(960, 278);
    await page.waitForTimeout(300);
    await page.keyboard.type('Ombrasi Kecil', { delay: 30 });
    await page.touchscreen.tap(960, 398);  // closes the keyboard, opens the date picker
    await page.waitForTimeout(800);
    // 17 08 2019 from the picker's 01 01 2018: day +16, month +7, year +1, then OK.
    for (const [x, times] of [[508, 16], [728, 7], [948, 1]]) {
      for (let i = 0; i < times; i++) {
        await page.touchscreen.tap(x, 384);
        await page.waitForTimeout(60);
      }
    }
    await page.screenshot({ path: path.join(out, 'web-date-picker.png') });
    await page.touchscreen.tap(563, 485);
    await page.waitForTimeout(500);
    const chooser = page.waitForEvent('filechooser');
    await page.touchscreen.tap(453, 368);
    await (await chooser).setFiles(PHOTO);
    await page.waitForTimeout(2500);
    await page.screenshot({ path: path.join(out, 'web-page0-filled.png') });
    await cdp.detach();

    // The shelf, opened as the first scene after the splash.
    await page.goto(server.url + '?scene=Library');
    await h.tapToStart(page);
    await h.waitForLog(page, /SCENE: switched to Library/);
    await page.waitForTimeout(4000);
    await page.screenshot({ path: path.join(out, 'web-shelf.png') });
  } finally {
    await browser.closeAll();
    await server.stop();
    server.dispose();
  }
})().catch((error) => { console.error(error); process.exit(1); });
