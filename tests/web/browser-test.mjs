// The web game in headless Chromium (Debian's; never a downloaded browser), driven by
// playwright-core, against the built page served on 127.0.0.1:
//   the menu renders (and looks like the desktop's at the same size), a click opens a classic
//   game and starts the sound, a mouse drag and a touch drag each drop a piece and the score rises, a reload and a
//   browser restart resume the same board and score, a second tab is refused, the page follows
//   a resize, a browser that refuses to store (full, blocked) plays on and shows the save
//   notice, a slow line shows the loading bar, and a browser without WebGL is told so.
//
//   node tests/web/browser-test.mjs SITE-DIR [DESKTOP-SHOTS]
//
// SITE-DIR holds index.html and the rest (scripts/web). DESKTOP-SHOTS, when given, holds the
// desktop's pictures at 540 x 960 to compare the page's with: menu.png, and classic.png (a new
// classic game, whose board and score the page's must match; the waiting pieces are left out,
// since the browser's C library deals other ones for the same seed).
// Screenshots and the frame figures go to $BROVIK_WEB_TEST_OUT (default a temporary folder).
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [siteArg, desktopShots] = process.argv.slice(2);
const siteDir = siteArg ? path.resolve(siteArg) : '';
if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html'))) {
  console.error('usage: browser-test.mjs SITE-DIR [DESKTOP-SHOTS]');
  process.exit(2);
}
const outDir = process.env.BROVIK_WEB_TEST_OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'brovik-web-test-'));
fs.mkdirSync(outDir, { recursive: true });
const chromiumPath = process.env.BROVIK_CHROMIUM || '/usr/bin/chromium';
const size = { width: 540, height: 960 };
// Root mean square difference of the page's pictures from the desktop's, as a fraction of full
// scale: the two draw the same pictures through different renderers (WebGL on SwiftShader,
// SDL's software renderer), which round and blend edges their own ways (about 0.001 measured).
const kScreenTolerance = 0.01;
// The part of a 540 x 960 game screen above the waiting pieces.
const kBoardArea = '540x690+0+0';
const kWait = 20000;

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) {
    passed += 1;
    console.log(`ok: ${name}`);
  } else {
    failed += 1;
    console.log(`FAILED: ${name}${detail ? ` (${detail})` : ''}`);
  }
}

// --- the page, served as any static host would --------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(siteDir, name === '/' ? 'index.html' : name);
  if (!file.startsWith(siteDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

// --- the browser ------------------------------------------------------------------------
// A fresh profile for each run; the same profile again is a browser restart.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brovik-chromium-'));
const baseArgs = [
  // No GPU here: WebGL on the CPU (SwiftShader), which --disable-gpu leaves working.
  '--disable-gpu', '--enable-unsafe-swiftshader',
  '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];
const profiles = [profile];
function launch(userDataDir, extraArgs = [], options = {}) {
  // playwright passes --headless and the --user-data-dir itself, and --no-sandbox when the
  // sandbox is off: only as root, where Chromium's sandbox cannot start.
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
    args: [...baseArgs, ...extraArgs],
    viewport: size,
    ...options,
  });
}

async function openPage(context, address = url) {
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  page.on('console', (m) => {
    // The game's own lines and the browser's errors; not the GPU's performance notes.
    if (m.type() === 'error' || m.text().startsWith('brovik:')) console.log(`  console ${m.type()}: ${m.text()}`);
  });
  await page.goto(address);
  return page;
}

// The page's own account of itself (tools/web/PageProbe.cpp); null before the game runs.
async function probe(page, row = 3, col = 3) {
  return page.evaluate(([r, c]) => {
    if (!window.Module || !Module.calledRun || typeof Module.ccall !== 'function') return null;
    return JSON.parse(Module.ccall('brovik_probe', 'string', ['number', 'number'], [r, c]));
  }, [row, col]);
}

async function waitFor(page, what, test, timeout = kWait) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page).catch(() => null);
    if (last && test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

const filled = (state) => state.board.filter((c) => c >= 0).length;

// A drag as a mouse makes it: press, a few moves, release.
async function mouseDrag(page, from, to) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  await page.waitForTimeout(150);
  const steps = 8;
  for (let i = 1; i <= steps; i += 1) {
    await page.mouse.move(from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps);
    await page.waitForTimeout(20);
  }
  await page.waitForTimeout(100);
  await page.mouse.up();
}

// The same with a finger, through the browser's touch events.
async function touchDrag(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const at = (p) => [{ x: p[0], y: p[1], id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(from) });
  await page.waitForTimeout(150);
  const steps = 8;
  for (let i = 1; i <= steps; i += 1) {
    const p = [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
    await page.waitForTimeout(20);
  }
  await page.waitForTimeout(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Drops some waiting piece somewhere it fits; the state after it. Tries the cells of the
// board's middle first.
async function dropAPiece(page, drag) {
  const before = await probe(page);
  for (const [row, col] of [[3, 3], [2, 2], [4, 1], [1, 4], [0, 0], [5, 5]]) {
    const state = await probe(page, row, col);
    for (const piece of state.pieces) {
      await drag(page, piece.press, piece.release);
      await page.waitForTimeout(400);
      const after = await probe(page);
      if (after.score > before.score) return { before, after };
    }
  }
  return { before, after: await probe(page) };
}

// Root mean square difference of two pictures of one size, 0..1 (ImageMagick), of the area
// `crop` (WxH+X+Y) or all.
function difference(a, b, crop = '') {
  const area = (f) => (crop ? `${f}[${crop}]` : f);
  try {
    execFileSync('compare', ['-metric', 'RMSE', area(a), area(b), 'null:'], { stdio: ['ignore', 'ignore', 'pipe'] });
    return 0;
  } catch (e) {
    const m = /\(([\d.e-]+)\)/.exec(String(e.stderr));
    return m ? Number(m[1]) : 1;
  }
}

// Milliseconds of the game's own work per browser frame (emscripten's main loop hooks), over
// `ms` of wall time while `act` runs.
async function frameCost(page, ms, act = async () => {}) {
  await page.evaluate(() => {
    window.brovikFrames = [];
    let start = 0;
    Module.preMainLoop = () => { start = performance.now(); };
    Module.postMainLoop = () => { window.brovikFrames.push(performance.now() - start); };
  });
  await act();
  await page.waitForTimeout(ms);
  return page.evaluate(() => {
    const f = window.brovikFrames.slice().sort((x, y) => x - y);
    Module.preMainLoop = Module.postMainLoop = undefined;
    const mean = f.reduce((s, x) => s + x, 0) / Math.max(1, f.length);
    return { frames: f.length, mean, median: f[Math.floor(f.length / 2)] || 0, p95: f[Math.floor(f.length * 0.95)] || 0 };
  });
}

let exitCode = 0;
try {
  // 1. The menu, and how it compares with the desktop's.
  let context = await launch(profile);
  let page = await openPage(context);
  const menu = await waitFor(page, 'the menu', (s) => s.screen === 'menu' && s.buttons && s.buttons.btnplay);
  await page.waitForTimeout(1500); // the menu's opening animation
  const menuShot = path.join(outDir, 'web-menu.png');
  await page.screenshot({ path: menuShot });
  check('the menu renders', menu.screen === 'menu');
  check('the loading bar is gone once the game runs', await page.isHidden('#loading'));
  if (desktopShots) {
    const d = difference(menuShot, path.join(desktopShots, 'menu.png'));
    check(`the menu looks like the desktop's (RMSE ${d.toFixed(4)} <= ${kScreenTolerance})`, d <= kScreenTolerance);
  }

  // 2. A click opens a classic game, and starts the sound.
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  // Headless Chromium lets pages start sound without a gesture; a browser as installed holds
  // it until the first one. The context is put back to that state here.
  await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.suspend());
  const soundBefore = await audioState();
  await page.mouse.click(menu.buttons.btnplay[0], menu.buttons.btnplay[1]);
  let game = await waitFor(page, 'the classic game', (s) => s.screen === 'classic' && s.pieces && s.pieces.length === 3);
  await page.waitForTimeout(1500);
  check('a click opens a classic game', game.screen === 'classic');
  const soundAfter = await audioState();
  check('sound starts at the first click', soundBefore === 'suspended' && soundAfter === 'running',
    `audio ${soundBefore} before the click, ${soundAfter} after`);
  if (desktopShots) {
    const shot = path.join(outDir, 'web-classic-new.png');
    await page.screenshot({ path: shot });
    const d = difference(shot, path.join(desktopShots, 'classic.png'), kBoardArea);
    check(`a new game's board looks like the desktop's (RMSE ${d.toFixed(4)} <= ${kScreenTolerance})`, d <= kScreenTolerance);
  }
  const idle = await frameCost(page, 2000);

  // 3. A mouse drag drops a piece and the score rises; so does a touch drag.
  const byMouse = await dropAPiece(page, mouseDrag);
  check('a mouse drag drops a piece and the score rises', byMouse.after.score > byMouse.before.score,
    `score ${byMouse.before.score} -> ${byMouse.after.score}`);
  const byTouch = await dropAPiece(page, touchDrag);
  check('a touch drag drops a piece and the score rises', byTouch.after.score > byTouch.before.score,
    `score ${byTouch.before.score} -> ${byTouch.after.score}`);
  const busy = await frameCost(page, 1500, async () => {
    const s = await probe(page);
    const p = s.pieces[0];
    await page.mouse.move(p.press[0], p.press[1]);
    await page.mouse.down();
    for (let i = 0; i < 60; i += 1) {
      await page.mouse.move(p.press[0] + 100 * Math.sin(i / 6), p.press[1] - 200 - 80 * Math.cos(i / 6));
      await page.waitForTimeout(20);
    }
    await page.mouse.move(p.press[0], p.press[1]);
    await page.mouse.up();
  });
  await page.screenshot({ path: path.join(outDir, 'web-classic.png') });
  const played = await waitFor(page, 'the game to settle', (s) => s.screen === 'classic');
  await page.waitForTimeout(500);
  const saved = await probe(page);
  check('the board holds the dropped pieces', filled(saved) > 0 && saved.score === byTouch.after.score,
    `${filled(saved)} cells, score ${saved.score}`);
  void played;

  // 4. The page follows the window's size.
  await page.setViewportSize({ width: 800, height: 600 });
  await page.waitForTimeout(800);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check('the canvas follows a resize of the window', canvas[0] === 800 && canvas[1] === 600, `canvas ${canvas}`);
  await page.screenshot({ path: path.join(outDir, 'web-wide.png') });
  await page.setViewportSize(size);
  await page.waitForTimeout(500);

  // 5. A second tab on the same saved data is refused.
  const second = await context.newPage();
  await second.goto(url);
  await second.waitForFunction(() => window.brovikStopped !== undefined, null, { timeout: kWait }).catch(() => {});
  const refused = await second.evaluate(() => [window.brovikStopped, document.getElementById('message-title').textContent]);
  check('a second tab is refused', refused[0] === 'second-tab', `stopped: ${refused[0]}`);
  await second.screenshot({ path: path.join(outDir, 'web-second-tab.png') });
  await second.close();

  // 6. A reload resumes the same board and score.
  await page.reload();
  let again = await waitFor(page, 'the menu after the reload', (s) => s.screen === 'menu' && s.buttons && s.buttons.btnplay);
  await page.waitForTimeout(1000);
  await page.mouse.click(again.buttons.btnplay[0], again.buttons.btnplay[1]);
  let resumed = await waitFor(page, 'the resumed game', (s) => s.screen === 'classic' && s.pieces.length > 0);
  await page.waitForTimeout(1000);
  resumed = await probe(page);
  check('a reload resumes the same board and score',
    resumed.score === saved.score && JSON.stringify(resumed.board) === JSON.stringify(saved.board),
    `score ${resumed.score} (saved ${saved.score}), ${filled(resumed)} cells (saved ${filled(saved)})`);
  await context.close();

  // 7. So does a browser restart on the same profile.
  context = await launch(profile);
  page = await openPage(context);
  again = await waitFor(page, 'the menu after the restart', (s) => s.screen === 'menu' && s.buttons && s.buttons.btnplay);
  await page.waitForTimeout(1000);
  await page.mouse.click(again.buttons.btnplay[0], again.buttons.btnplay[1]);
  await waitFor(page, 'the resumed game', (s) => s.screen === 'classic' && s.pieces.length > 0);
  await page.waitForTimeout(1000);
  resumed = await probe(page);
  check('a browser restart resumes the same board and score',
    resumed.score === saved.score && JSON.stringify(resumed.board) === JSON.stringify(saved.board),
    `score ${resumed.score} (saved ${saved.score})`);
  await context.close();

  // 8. A browser that refuses to store shows the save notice, and the game goes on: storage
  //    that fills up during play, and storage blocked from the start (as in private modes).
  const refusals = [
    {
      name: 'storage full', shot: 'web-storage-full.png', notice: 'disk is full',
      script: () => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (window.brovikRefuse) throw new DOMException('storage is full', 'QuotaExceededError');
          return put.apply(this, args);
        };
      },
    },
    {
      name: 'storage blocked', shot: 'web-storage-blocked.png', notice: '',
      script: () => {
        const open = IDBFactory.prototype.open;
        IDBFactory.prototype.open = function () {
          throw new DOMException('storage is blocked', 'SecurityError');
        };
        void open;
      },
    },
  ];
  for (const refusal of refusals) {
    const refusingProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'brovik-chromium-refusing-'));
    profiles.push(refusingProfile);
    context = await launch(refusingProfile);
    await context.addInitScript(refusal.script);
    page = await openPage(context);
    const refusingMenu = await waitFor(page, 'the menu', (s) => s.screen === 'menu' && s.buttons && s.buttons.btnplay);
    await page.waitForTimeout(1000);
    await page.evaluate(() => { window.brovikRefuse = true; });
    await page.mouse.click(refusingMenu.buttons.btnplay[0], refusingMenu.buttons.btnplay[1]);
    await waitFor(page, 'the classic game', (s) => s.screen === 'classic' && s.pieces.length === 3);
    await page.waitForTimeout(1000);
    const refused = await dropAPiece(page, mouseDrag);
    const noticed = await waitFor(page, 'the save notice', (s) => s.notice && s.notice.length > 0, 5000).catch(() => probe(page));
    await page.screenshot({ path: path.join(outDir, refusal.shot) });
    check(`${refusal.name}: the game goes on and the save notice tells`,
      refused.after.score > refused.before.score && Boolean(noticed.notice) && noticed.notice.includes(refusal.notice),
      `score ${refused.before.score} -> ${refused.after.score}, notice "${noticed.notice}"`);
    await context.close();
  }

  // 9. On a slow line a bar shows the data file's download.
  const slowProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'brovik-chromium-slow-'));
  profiles.push(slowProfile);
  context = await launch(slowProfile);
  page = context.pages()[0];
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 500000, uploadThroughput: 500000 });
  page.goto(url).catch(() => {});
  let partway = null;
  for (let i = 0; i < 100 && !partway; i += 1) {
    await page.waitForTimeout(100);
    const bar = await page.evaluate(() => [getComputedStyle(document.getElementById('loading')).display,
      parseFloat(document.getElementById('bar-fill').style.width || '0')]).catch(() => null);
    if (bar && bar[0] !== 'none' && bar[1] > 0 && bar[1] < 100) partway = bar;
  }
  await page.screenshot({ path: path.join(outDir, 'web-loading.png') });
  check('a bar shows the data file\'s download', partway !== null, 'never seen part-way');
  await context.close();

  // 10. A browser without WebGL is told so.
  const noGlProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'brovik-chromium-nogl-'));
  profiles.push(noGlProfile);
  context = await launch(noGlProfile, ['--disable-3d-apis']);
  page = await openPage(context);
  await page.waitForFunction(() => window.brovikStopped !== undefined, null, { timeout: kWait }).catch(() => {});
  const noGl = await page.evaluate(() => [window.brovikStopped, getComputedStyle(document.getElementById('message')).display !== 'none']);
  await page.screenshot({ path: path.join(outDir, 'web-no-webgl.png') });
  check('a browser without WebGL is told so', noGl[0] === 'webgl' && noGl[1], `stopped: ${noGl[0]}`);
  await context.close();

  const figures = { idle, busy };
  fs.writeFileSync(path.join(outDir, 'frame-cost.json'), `${JSON.stringify(figures, null, 2)}\n`);
  console.log(`frame cost in Chromium (ms of the game's work a frame): idle mean ${idle.mean.toFixed(3)} over ${idle.frames} frames; `
    + `dragging mean ${busy.mean.toFixed(3)}, median ${busy.median.toFixed(3)}, p95 ${busy.p95.toFixed(3)} over ${busy.frames} frames`);
} catch (e) {
  failed += 1;
  console.log(`FAILED: ${e.message}`);
  exitCode = 1;
} finally {
  server.close();
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
}
console.log(`screenshots in ${outDir}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : exitCode);
