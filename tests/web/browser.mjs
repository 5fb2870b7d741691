// Debian's chromium, headless, at a phone's viewport with touch, driven by
// playwright-core (which never downloads a browser of its own). CHROMIUM names another
// executable; otherwise chromium is looked for on PATH.
import {accessSync, constants} from 'node:fs';
import {delimiter, join} from 'node:path';
import {chromium} from 'playwright-core';

export const PHONE = {
  viewport: {width: 390, height: 844},
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  throw new Error('chromium is not on PATH (scripts/setup --web installs it; CHROMIUM names another)');
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      // WebGL 2 without a GPU.
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      // This machine's network is closed: no background connections.
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
  });
}

// A page of a fresh phone context that records what the console says.
export async function openPhonePage(browser, options = {}) {
  const context = await browser.newContext({...PHONE, ...options});
  const page = await context.newPage();
  const console = [];
  page.on('console', (message) => console.push({type: message.type(), text: message.text()}));
  page.on('pageerror', (error) => console.push({type: 'pageerror', text: String(error)}));
  return {context, page, console};
}
