// The page's figures for scripts/bench, printed as one JSON object:
//   transferBytes  the page's game files (wasm, js, data) compressed with gzip
//   firstFrameMs   navigation to the first frame run, median of REPEATS page loads
//   webFrameUs     a frame mid-flight in the page (headless: no drawing, no sound): the
//                  second half of a FRAMES frame run of level 1's replay, per frame, the
//                  median of REPEATS runs; scripts/bench sets it against the native game
//                  frame it measured in the same run
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {launchBrowser, openPhonePage} from './browser.mjs';
import {startSiteServer} from './site_server.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.WINGLINE_SITE ?? join(root, 'build', 'web', 'site');
const replays = join(root, 'tests', 'app', 'replays');
// The flight level (index 1), whose replay climbs over the rocks and levels off.
const REPLAY = 'levels/level01-Flight.json';
const REPEATS = Number(process.env.REPEATS ?? 5);
// The timed half, frames 900 to 1800, lies within the flight (from frame 12 to the win at 1887).
const FRAMES = 1800;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function transferBytes() {
  return ['wingline.wasm', 'wingline.js', 'wingline.data']
    .reduce((sum, name) => sum + gzipSync(readFileSync(join(site, name)), {level: 9}).length, 0);
}

async function pageRun(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.wingline?.ended, null, {timeout: 120000});
  return page.evaluate(() => ({status: window.wingline.status,
                               framesMs: Module.ccall('wingline_headless_frames_ms', 'number', [], [])}));
}

const server = await startSiteServer({site, replays});
const browser = await launchBrowser();
try {
  // Each load in a fresh context: a first visit, with no cached files or compiled code.
  const firstFrames = [];
  for (let i = 0; i < REPEATS; i++) {
    const {context, page} = await openPhonePage(browser, {serviceWorkers: 'block'});
    await page.goto(server.url + 'index.html');
    await page.waitForFunction(() => window.wingline?.firstFrameAt !== null, null, {timeout: 60000});
    firstFrames.push(await page.evaluate(() => window.wingline.firstFrameAt));
    await context.close();
  }
  const {page} = await openPhonePage(browser, {serviceWorkers: 'block'});
  const headless = (frames) => `${server.url}index.html?replay=/replays/${REPLAY}&frames=${frames}&level=1&headless`;
  const web = [];
  for (let i = 0; i < REPEATS; i++) {
    const run = await pageRun(page, headless(FRAMES));
    if (run.status !== 0) throw new Error('a headless run in the page failed');
    web.push((run.framesMs * 1000) / (FRAMES - FRAMES / 2));
  }
  console.log(JSON.stringify({transferBytes: transferBytes(), firstFrameMs: median(firstFrames),
                              webFrameUs: median(web)}));
} finally {
  await browser.close();
  await server.close();
}
