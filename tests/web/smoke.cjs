// The browser page in headless Chromium (software WebGL2): it loads, the
// menu draws its chapter buttons, a tap on the first chapter and on Play
// starts chapter 0, a finger on the stick moves the view, and a reload keeps
// the stored chapter. Prints the time to the first frame.
//   node tests/web/smoke.cjs http://127.0.0.1:PORT/
'use strict';
const { chromium } = require('playwright-core');

const url = process.argv[2];
// Small, since SwiftShader draws every pixel on the CPU.
const VIEW = { width: 480, height: 270 };
const CHAPTERS = [0, 1, 2, 3].map((i) => `/Canvas/Menu/Items/Item${i}`);

function fail(what) {
  throw new Error(what);
}

async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('tether_state', 'string', [], [])));
}

// An object's rect in page pixels, or null when it is not shown.
async function rect(page, path) {
  const r = JSON.parse(
    await page.evaluate((p) => Module.ccall('tether_rect', 'string', ['string'], [p]), path));
  if (!r) return null;
  const [l, t, rr, b] = r;
  if (rr - l <= 0 || b - t <= 0) return null;
  return { left: l * VIEW.width, top: t * VIEW.height, right: rr * VIEW.width, bottom: b * VIEW.height };
}
const centre = (r) => ({ x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 });

async function until(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page);
    if (await test(s)) return s;
    if (Date.now() > end) fail(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(100);
  }
}

async function rectOf(page, path, seconds) {
  let r = null;
  await until(page, `${path} to show`, async () => (r = await rect(page, path)) !== null, seconds);
  return r;
}

// Share of a page rect's pixels that are drawn (brighter than the black
// background), from a screenshot read back through a 2D canvas.
async function drawnShare(page, rects) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ png, rects }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return rects.map((r) => {
      const d = g.getImageData(Math.round(r.left), Math.round(r.top),
        Math.round(r.right - r.left), Math.round(r.bottom - r.top)).data;
      let drawn = 0;
      for (let i = 0; i < d.length; i += 4) if (Math.max(d[i], d[i + 1], d[i + 2]) > 40) ++drawn;
      return drawn / (d.length / 4);
    });
  }, { png, rects });
}

// A finger held on the page through the DevTools protocol (Playwright's
// touchscreen only taps): moved in small steps from `from` to `to`, then
// held there until `done()`.
async function drag(cdp, page, from, to, done) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  const steps = 10;
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await page.waitForTimeout(30);
  }
  const end = Date.now() + 240 * 1000;
  while (!(await done())) {
    if (Date.now() > end) fail('a held finger waited too long');
    await page.waitForTimeout(100);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
const press = (cdp, page, at, done) => drag(cdp, page, at, at, done);

async function menu(page) {
  await until(page, 'the menu', async (s) => s.scene === 'MainScene' && (await rect(page, CHAPTERS[0])), 60);
  // A few frames more, so the menu is drawn as it stands.
  const shown = (await state(page)).frames;
  await until(page, 'menu frames', async (s) => s.frames >= shown + 10, 20);
}

async function main() {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
      '--disable-background-networking'],
  });
  try {
    const context = await browser.newContext({ viewport: VIEW, hasTouch: true, isMobile: false });
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    page.on('console', (m) => { if (process.env.TETHER_SMOKE_VERBOSE) console.log('page:', m.text()); });

    await page.goto(url);
    await page.waitForFunction(() => window.tetherFrames >= 1, null, { timeout: 60000 });
    const firstFrame = await page.evaluate(() => window.tetherFirstFrameMs);
    console.log(`first frame drawn ${(firstFrame / 1000).toFixed(2)} s after the page was asked for`);

    await menu(page);
    const fresh = await state(page);
    if (fresh.stored) fail('a fresh browser already has a stored chapter');
    const rects = [];
    for (const path of CHAPTERS) rects.push(await rectOf(page, path, 5));
    const shares = await drawnShare(page, rects);
    shares.forEach((share, i) => {
      if (share < 0.01) fail(`chapter button ${i + 1} is not drawn (${(share * 100).toFixed(2)}% of its pixels)`);
    });
    console.log(`menu drawn: chapter buttons ${shares.map((s) => (s * 100).toFixed(0) + '%').join(' ')} of pixels lit`);

    await page.touchscreen.tap(centre(rects[0]).x, centre(rects[0]).y);
    await until(page, 'the first chapter to be stored', async (s) => s.stored && s.chapter === 0, 10);
    const play = await rectOf(page, '/Canvas/Menu/Play', 5);
    await page.touchscreen.tap(centre(play).x, centre(play).y);
    await until(page, 'chapter 0', async (s) => s.scene === 'MC_maps' && s.playing === 0, 60);
    console.log('chapter 0 started');

    // The chapter opens with its intro story, typed faster while held and
    // closed by a tap once typed, then a tips panel over the controls.
    const cdp = await context.newCDPSession(page);
    const intro = await rect(page, '/Canvas/Intro');
    if (intro) {
      const at = (await state(page)).frames;
      await press(cdp, page, centre(intro), async () => (await state(page)).frames >= at + 400);
      await until(page, 'the intro to close', async () => {
        const r = await rect(page, '/Canvas/Intro');
        if (r) await page.touchscreen.tap(centre(r).x, centre(r).y);
        return !r;
      }, 240);
    }
    await until(page, 'the tips to close', async () => {
      const close = await rect(page, '/Canvas/Tips0/Close');
      if (close) await page.touchscreen.tap(centre(close).x, centre(close).y);
      return !close;
    }, 120);
    const stick = await rectOf(page, '/Canvas/Stick', 5);
    const before = await state(page);
    const c = centre(stick);
    const at = before.frames;
    await drag(cdp, page, c, { x: c.x, y: c.y - (stick.bottom - stick.top) * 0.4 },
      async () => (await state(page)).frames >= at + 60);
    const after = await state(page);
    const moved = Math.hypot(...after.position.map((v, i) => v - before.position[i]));
    if (!(moved > 0.1)) fail(`the stick did not move the view (moved ${moved.toFixed(3)})`);
    console.log(`the stick moved the view ${moved.toFixed(2)} m`);

    await page.waitForFunction(() => !window.tetherFlushPending, null, { timeout: 10000 });
    await page.reload();
    await page.waitForFunction(() => window.tetherFrames >= 1, null, { timeout: 60000 });
    await menu(page);
    const reloaded = await state(page);
    if (!reloaded.stored || reloaded.chapter !== 0) fail(`the reload lost the stored chapter: ${JSON.stringify(reloaded)}`);
    console.log('the stored chapter survived a reload');
    if (problems.length) fail(`page errors: ${problems.join('; ')}`);
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error('web smoke test failed:', e.message);
  process.exit(1);
});
