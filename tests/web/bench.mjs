// The page's figures for scripts/bench, printed as one JSON object:
//   transferBytes  the page's game files (wasm, js, data) compressed with gzip
//   firstFrameMs   navigation to the first frame run, median of REPEATS page loads
//   webFrameUs     a frame mid-flight in the page (headless: no drawing, no sound),
//   nativeFrameUs  and in the native game, measured in this run alike: the time of a
//                  run of FRAMES_LONG frames less that of FRAMES_SHORT, per frame
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {launchBrowser, openPhonePage} from './browser.mjs';
import {startSiteServer} from './site_server.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.WINGLINE_SITE ?? join(root, 'build', 'web', 'site');
const native = process.env.WINGLINE_NATIVE ?? join(root, 'build', 'release', 'app', 'wingline');
const replays = join(root, 'tests', 'app', 'replays');
const REPLAY = 'levels/level00-Flight.json';
const REPEATS = Number(process.env.REPEATS ?? 5);
// Both windows lie within the flight of the replay (it wins after frame 1400).
const FRAMES_SHORT = 200;
const FRAMES_LONG = 1200;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function transferBytes() {
  return ['wingline.wasm', 'wingline.js', 'wingline.data']
    .reduce((sum, name) => sum + gzipSync(readFileSync(join(site, name)), {level: 9}).length, 0);
}

async function pageRun(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.wingline?.ended, null, {timeout: 120000});
  return page.evaluate(() => ({status: window.wingline.status, runMs: window.wingline.runMs,
                               firstFrameAt: window.wingline.firstFrameAt}));
}

function nativeRunMs(frames) {
  const folder = mkdtempSync(join(tmpdir(), 'wingline-bench-'));
  try {
    const began = process.hrtime.bigint();
    const run = spawnSync(native, ['--headless', '--replay', join(replays, REPLAY), '--frames', String(frames), '--prefs',
                                   join(folder, 'prefs.sqlite')]);
    if (run.status !== 0) throw new Error(`the native game failed: ${run.stderr}`);
    return Number(process.hrtime.bigint() - began) / 1e6;
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

const server = await startSiteServer({site, replays});
const browser = await launchBrowser();
try {
  const {page} = await openPhonePage(browser, {serviceWorkers: 'block'});
  const firstFrames = [];
  for (let i = 0; i < REPEATS; i++) {
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.wingline?.firstFrameAt !== null, null, {timeout: 60000});
    firstFrames.push(await page.evaluate(() => window.wingline.firstFrameAt));
  }
  const headless = (frames) => `${server.url}index.html?replay=/replays/${REPLAY}&frames=${frames}&headless`;
  const web = [], nat = [];
  for (let i = 0; i < REPEATS; i++) {
    const short = await pageRun(page, headless(FRAMES_SHORT));
    const long = await pageRun(page, headless(FRAMES_LONG));
    if (short.status !== 0 || long.status !== 0) throw new Error('a headless run in the page failed');
    web.push(((long.runMs - short.runMs) * 1000) / (FRAMES_LONG - FRAMES_SHORT));
    nat.push(((nativeRunMs(FRAMES_LONG) - nativeRunMs(FRAMES_SHORT)) * 1000) / (FRAMES_LONG - FRAMES_SHORT));
  }
  console.log(JSON.stringify({transferBytes: transferBytes(), firstFrameMs: median(firstFrames),
                              webFrameUs: median(web), nativeFrameUs: median(nat)}));
} finally {
  await browser.close();
  await server.close();
}
