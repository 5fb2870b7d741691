// The game's web page in Debian's chromium at a phone's viewport: it draws, takes a
// touch stroke, plays every committed level replay to the same win as the native game,
// keeps progress across reloads (and plays on when storage is refused), starts offline
// after one visit, and plays sound only after a touch and never while muted.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {launchBrowser, openPhonePage} from './browser.mjs';
import {colourSpread, decodePng} from './png.mjs';
import {startSiteServer} from './site_server.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.WINGLINE_SITE ?? join(root, 'build', 'web', 'site');
const native = process.env.WINGLINE_NATIVE ?? join(root, 'build', 'release', 'app', 'wingline');
const replays = join(root, 'tests', 'app', 'replays');
// The first stroke, then longer than any level flies (as the native level tests play them).
const LEVEL_FRAMES = 10 + 75 * 60;
const RUN_TIMEOUT_MS = 120000;

let server;
let browser;

before(async () => {
  server = await startSiteServer({site, replays});
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// ---- helpers ------------------------------------------------------------------------------

function address(query = '') {
  return server.url + 'index.html' + query;
}

// Waits for the page's run to end and gives its exit status and report.
async function runEnd(page) {
  await page.waitForFunction(() => window.wingline && window.wingline.ended, null, {timeout: RUN_TIMEOUT_MS});
  return page.evaluate(() => ({
    status: window.wingline.status,
    report: document.getElementById('report').textContent,
    message: document.getElementById('status').hidden ? '' : document.getElementById('status').textContent,
  }));
}

async function playReplay(page, replay, {frames = LEVEL_FRAMES, level, store} = {}) {
  let query = `?replay=/replays/${replay}&frames=${frames}`;
  if (level !== undefined) query += `&level=${level}`;
  if (store) query += `&store=${store}`;
  await page.goto(address(query));
  const end = await runEnd(page);
  assert.equal(end.status, 0, `the run of ${replay} ended with status ${end.status}: ${end.message}`);
  return JSON.parse(end.report);
}

function nativeReport(replay, frames, level) {
  const folder = mkdtempSync(join(tmpdir(), 'wingline-web-'));
  try {
    const run = spawnSync(native, ['--headless', '--replay', join(replays, replay), '--frames', String(frames),
                                   '--level', String(level), '--prefs', join(folder, 'prefs.sqlite'), '--report', '-'],
                          {encoding: 'utf8'});
    assert.equal(run.status, 0, `the native game failed on ${replay}: ${run.stderr}`);
    return JSON.parse(run.stdout);
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

// The game's report while it plays.
function liveReport(page) {
  return page.evaluate(() => JSON.parse(Module.ccall('wingline_report', 'string', [], []) || 'null'));
}

async function waitForGame(page) {
  await page.waitForFunction(() => {
    try {
      return JSON.parse(Module.ccall('wingline_report', 'string', [], []) || 'null')?.frames > 2;
    } catch {
      return false;
    }
  }, null, {timeout: RUN_TIMEOUT_MS});
}

// A touch stroke through points given in the game's screen pixels (the canvas's pixels,
// origin bottom-left). With secondFinger, another finger lands halfway and stays.
async function touchStroke(page, points, {secondFinger = false} = {}) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const rect = canvas.getBoundingClientRect();
    return {left: rect.left, top: rect.top, width: rect.width, height: rect.height, pixelsX: canvas.width,
            pixelsY: canvas.height};
  });
  const toPage = ([x, y], id = 1) => ({x: box.left + (x / box.pixelsX) * box.width,
                                      y: box.top + (1 - y / box.pixelsY) * box.height, id});
  const other = toPage([box.pixelsX * 0.8, box.pixelsY * 0.9], 2);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [toPage(points[0])]});
  for (const [i, point] of points.slice(1).entries()) {
    const touches = [toPage(point)];
    if (secondFinger && i + 1 >= points.length / 2) touches.push(other);
    const type = secondFinger && i + 1 === Math.ceil(points.length / 2) ? 'touchStart' : 'touchMove';
    await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: touches});
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: secondFinger ? [other] : []});
  if (secondFinger) await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// A stroke across the middle of the drawing pad, as long as a fraction of the pad's width.
function padStroke(report, fraction) {
  const {x0, y0, x1, y1} = report.pad;
  const y = (y0 + y1) / 2, left = x0 + (x1 - x0) * (0.5 - fraction / 2);
  const points = [];
  for (let i = 0; i <= 10; i++) points.push([left + ((x1 - x0) * fraction * i) / 10, y]);
  return points;
}

function errorsIn(consoleLines) {
  return consoleLines.filter((line) => line.type === 'error' || line.type === 'pageerror');
}

function eventList(report) {
  return report.events.map((event) => `${event.frame} ${event.type}`);
}

// ---- tests --------------------------------------------------------------------------------

describe('the page on a phone', () => {
  test('loads and draws the game, with no console error', async () => {
    const {context, page, console} = await openPhonePage(browser, {serviceWorkers: 'block'});
    await page.goto(address());
    await waitForGame(page);
    await page.waitForTimeout(500);
    const shot = decodePng(await page.screenshot());
    assert.equal(shot.width, 390 * 3);
    const {colours, commonest} = colourSpread(shot);
    assert.ok(colours > 200 && commonest < 0.8, `the page looks flat: ${colours} colours, ${commonest} one colour`);
    assert.deepEqual(errorsIn(console), []);
    // The canvas fills the page at the device's pixel ratio.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {width: c.width, height: c.height, scrollable: document.scrollingElement.scrollHeight > innerHeight};
    });
    assert.deepEqual(canvas, {width: 390 * 3, height: 844 * 3, scrollable: false});
    await context.close();
  });

  test('the canvas follows a turn of the phone into the landscape layout and back', async () => {
    const {context, page} = await openPhonePage(browser, {serviceWorkers: 'block'});
    await page.goto(address());
    await waitForGame(page);
    const shape = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      const {pad} = JSON.parse(Module.ccall('wingline_report', 'string', [], []));
      return {width: c.width, height: c.height, padCentre: Math.round((pad.x0 + pad.x1) / 2), padWidth: pad.x1 - pad.x0};
    });
    const portrait = await shape();
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForFunction(() => document.getElementById('canvas').width === 844 * 3);
    await page.waitForTimeout(200);
    const landscape = await shape();
    assert.equal(landscape.height, 390 * 3);
    // Landscape: the pad is centred at the bottom and narrower than the screen.
    assert.ok(Math.abs(landscape.padCentre - landscape.width / 2) < 2, JSON.stringify(landscape));
    assert.ok(landscape.padWidth < landscape.width * 0.6, JSON.stringify(landscape));
    await page.setViewportSize({width: 390, height: 844});
    await page.waitForFunction(() => document.getElementById('canvas').width === 390 * 3);
    await page.waitForTimeout(200);
    assert.deepEqual(await shape(), portrait);
    await context.close();
  });

  test('a touch stroke on the pad starts the flight and the plane moves', async () => {
    const {context, page, console} = await openPhonePage(browser, {serviceWorkers: 'block'});
    await page.goto(address());
    await waitForGame(page);
    const before = await liveReport(page);
    assert.equal(before.outcome, 'playing');
    // A second finger that lands during the stroke must not break it.
    await touchStroke(page, padStroke(before, 0.6), {secondFinger: true});
    await page.waitForFunction(() => {
      const report = JSON.parse(Module.ccall('wingline_report', 'string', [], []));
      return report.events.some((event) => event.type === 'start');
    }, null, {timeout: 20000});
    const started = await liveReport(page);
    await page.waitForTimeout(1000);
    const later = await liveReport(page);
    const stroke = started.events.find((event) => event.type === 'stroke');
    assert.ok(stroke && stroke.length > 100, `the stroke was applied: ${JSON.stringify(stroke)}`);
    assert.notDeepEqual(later.plane.position, started.plane.position, 'the plane flies');
    assert.deepEqual(errorsIn(console), []);
    await context.close();
  });

  test('a three-finger tap opens the debug options panel', async () => {
    // At a device scale of 1: a software-drawn frame of the full phone's pixels can take
    // longer than a tap may last on a slow machine, and the tap waits for the frame.
    const {context, page} = await openPhonePage(browser, {serviceWorkers: 'block', deviceScaleFactor: 1});
    await page.goto(address());
    await waitForGame(page);
    // The panel is a dark window over the bright scene.
    const darkShare = async () => {
      const shot = decodePng(await page.screenshot());
      let dark = 0;
      for (let i = 0; i < shot.width * shot.height; i++) {
        const p = i * shot.channels;
        if (shot.pixels[p] < 40 && shot.pixels[p + 1] < 40 && shot.pixels[p + 2] < 50) dark++;
      }
      return dark / (shot.width * shot.height);
    };
    const before = await darkShare();
    const cdp = await context.newCDPSession(page);
    const fingers = [{x: 120, y: 200, id: 1}, {x: 200, y: 220, id: 2}, {x: 280, y: 240, id: 3}];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers});
    await page.waitForTimeout(80);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    // Two frames drawn after the tap, however long a frame takes here.
    const tapped = await page.evaluate(() => Module.ccall('wingline_frames', 'number', [], []));
    await page.waitForFunction((frame) => Module.ccall('wingline_frames', 'number', [], []) >= frame + 2, tapped);
    const after = await darkShare();
    assert.ok(after - before > 0.1, `dark share of the screen: ${before} before the tap, ${after} after`);
    await context.close();
  });

  test('every committed level replay wins as natively, on the same frames', async () => {
    const {context, page, console} = await openPhonePage(browser, {serviceWorkers: 'block'});
    const files = readdirSync(join(replays, 'levels')).filter((name) => /^level\d\d-\w+\.json$/.test(name)).sort();
    assert.ok(files.length > 0);
    for (const file of files) {
      const level = Number(file.slice(5, 7));
      const web = await playReplay(page, `levels/${file}`, {level});
      const ref = nativeReport(`levels/${file}`, LEVEL_FRAMES, level);
      assert.equal(web.outcome, 'won', `${file} in the page`);
      assert.equal(web.level, level, file);
      assert.deepEqual(eventList(web), eventList(ref), `${file}: the page's events differ from the native game's`);
      assert.deepEqual(web.prefs, ref.prefs, file);
      for (let axis = 0; axis < 3; axis++) {
        const gap = Math.abs(web.plane.position[axis] - ref.plane.position[axis]);
        assert.ok(gap < 0.01, `${file}: the plane ends ${gap} units away from the native game's on axis ${axis}`);
      }
    }
    assert.deepEqual(errorsIn(console), []);
    await context.close();
  });

  test('a win is kept across a reload, and a page refused storage still plays', async () => {
    const {context, page} = await openPhonePage(browser, {serviceWorkers: 'block'});
    await context.route('**/idle.json', (route) =>
      route.fulfill({contentType: 'application/json', body: '{"version": 1, "screen": [540, 960], "pointer": []}'}));
    const won = await playReplay(page, 'levels/level00-UnderTheArch.json', {store: 'kept'});
    assert.equal(won.outcome, 'won');
    await page.evaluate(() => window.wingline.saved);
    const after = await playReplay(page, 'idle.json', {frames: 2, store: 'kept'});
    assert.equal(after.level, 1, 'the next level is played after the reload');
    assert.deepEqual(after.prefs, won.prefs);
    await context.close();

    const refused = await openPhonePage(browser, {serviceWorkers: 'block'});
    await refused.context.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('refused', 'SecurityError'); }});
    });
    const report = await playReplay(refused.page, 'levels/level00-UnderTheArch.json', {store: 'kept'});
    assert.equal(report.outcome, 'won', 'the game plays on without lasting storage');
    const message = await refused.page.textContent('#status');
    assert.match(message, /cannot be saved/);
    const warnings = refused.console.filter((line) => line.text.includes('progress cannot be saved'));
    assert.equal(warnings.length, 1, 'said once');
    await refused.context.close();
  });

  test('a damaged stored database is set aside and a fresh store starts', async () => {
    const {context, page, console} = await openPhonePage(browser, {serviceWorkers: 'block'});
    await context.route('**/idle.json', (route) =>
      route.fulfill({contentType: 'application/json', body: '{"version": 1, "screen": [540, 960], "pointer": []}'}));
    await playReplay(page, 'idle.json', {frames: 2, store: 'kept'});
    await page.evaluate(async () => {
      // SQLite's header, then nothing a database could be.
      FS.writeFile('/store/prefs.sqlite', 'SQLite format 3\0' + 'damaged '.repeat(600));
      Module.saveStore();
      await window.wingline.saved;
    });
    const fresh = await playReplay(page, 'idle.json', {frames: 2, store: 'kept'});
    assert.equal(fresh.level, 0);
    assert.ok(console.some((line) => /kept it as '\/store\/prefs\.sqlite\.corrupt-/.test(line.text)),
              'the warning names where the damaged store went');
    const kept = await page.evaluate(() => FS.readdir('/store').filter((name) => name.includes('.corrupt-')));
    assert.equal(kept.length, 1);
    await context.close();
  });

  test('a replay that cannot be loaded or read says why on the page and in the console', async () => {
    const {context, page, console} = await openPhonePage(browser, {serviceWorkers: 'block'});
    await context.route('**/broken.json', (route) =>
      route.fulfill({contentType: 'application/json', body: '{"version": 1, "screen": [540]}'}));
    const cases = [
      {query: '?replay=/replays/missing.json&frames=10', says: /cannot load the replay \/replays\/missing\.json: HTTP 404/},
      {query: '?replay=/replays/broken.json&frames=10', says: /broken\.json|replay/},
      {query: '?replay=/replays/levels/level00-UnderTheArch.json', says: /frames/},
      {query: '?replay=/replays/levels/level00-UnderTheArch.json&frames=many', says: /--frames: 'many' is not a whole number/},
    ];
    for (const c of cases) {
      console.length = 0;
      await page.goto(address(c.query));
      const end = await runEnd(page);
      assert.match(end.message, c.says, c.query);
      assert.ok(errorsIn(console).some((line) => c.says.test(line.text)), `${c.query}: console says ${JSON.stringify(console)}`);
    }
    await context.close();
  });

  test('after one visit the page starts offline', async () => {
    const {context, page, console} = await openPhonePage(browser);
    await page.goto(address());
    await waitForGame(page);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    });
    await context.setOffline(true);
    await page.reload();
    await waitForGame(page);
    assert.deepEqual(errorsIn(console), []);
    // Installable: the manifest names the game, its icons (cached too) and how it shows.
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(manifest.name, 'Wingline');
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
    assert.ok(manifest.theme_color);
    for (const icon of manifest.icons) {
      const size = await page.evaluate(async (src) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        return `${bitmap.width}x${bitmap.height}`;
      }, icon.src);
      assert.equal(size, icon.sizes, icon.src);
    }
    await context.close();
  });

  test('sound starts with the first touch and a muted game is silent', async () => {
    const {context, page} = await openPhonePage(browser, {serviceWorkers: 'block'});
    await page.goto(address());
    await waitForGame(page);
    // As a phone's browser keeps it until a gesture (headless chromium lets it run).
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    await touchStroke(page, padStroke(await liveReport(page), 0.6));
    await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', null, {timeout: 10000});
    const peak = () => page.evaluate(() => Module.ccall('wingline_audio_peak', 'number', [], []));
    await page.waitForFunction(() => Module.ccall('wingline_audio_peak', 'number', [], []) > 0, null,
                               {timeout: 10000});
    await page.keyboard.press('m');
    // Frames, not time: on a slow machine a software-drawn frame can take a second.
    const frames = () => page.evaluate(() => Module.ccall('wingline_frames', 'number', [], []));
    const afterFrames = async (count) => {
      const from = await frames();
      await page.waitForFunction((frame) => Module.ccall('wingline_frames', 'number', [], []) >= frame, from + count);
    };
    await afterFrames(2);
    const muted = [];
    for (let i = 0; i < 5; i++) {
      await afterFrames(1);
      muted.push(await peak());
    }
    assert.deepEqual(muted, [0, 0, 0, 0, 0]);
    await context.close();
  });
});
