// The page around the game (wingline.js, built from the same code as the desktop game).
//
// index.html                      plays, with progress kept in the browser's IndexedDB
// index.html?replay=URL&frames=N  plays the replay file at URL for N frames as fast as the
//                                 page can, every frame 1/60 s, on a fresh store, then
//                                 writes the run report into the element #report
//   &level=K                      ... starting on level index K (the store's Level)
//   &store=kept                   ... on the page's lasting store instead of a fresh one
//   &headless                     ... without a window or sound, in one go (for timing)
//
// The game's own messages go to the console; one that ends the run is shown on the page.
'use strict';

(function () {
  const STORE_DIR = '/store';
  const RUN_DIR = '/run';
  const REPORT_FILE = RUN_DIR + '/report.json';
  const REPLAY_FILE = RUN_DIR + '/replay.json';

  const params = new URLSearchParams(location.search);
  const statusLine = document.getElementById('status');
  const reportElement = document.getElementById('report');
  const canvas = document.getElementById('canvas');
  const replayUrl = params.get('replay');
  const scripted = replayUrl !== null;

  // A line over the game; a notice (not an error) goes away after a while.
  let hideTimer = 0;
  function show(text, {noticeMs = 0} = {}) {
    clearTimeout(hideTimer);
    statusLine.textContent = text;
    statusLine.hidden = false;
    if (noticeMs > 0) hideTimer = setTimeout(function () { statusLine.hidden = true; }, noticeMs);
  }

  // A message that ends the run: in the console and on the page, never a blank canvas.
  function fail(text) {
    console.error('wingline: ' + text);
    show(text);
    page.ended = true;
  }

  // The page's state, for the player's browser and for tests: firstFrameAt is when the
  // first frame had run (milliseconds since navigation), runMs how long main and the
  // frames took.
  const page = {
    scripted: scripted,
    ended: false,
    status: null,
    saving: 0,
    saved: Promise.resolve(),
    firstFrameAt: null,
    runMs: null,
  };
  window.wingline = page;

  // ---- the command line -------------------------------------------------------------------

  function commandLine() {
    if (!scripted) return ['--prefs', STORE_DIR + '/prefs.sqlite'];
    const frames = params.get('frames');
    if (frames === null) throw new Error('the address names a replay but not how many frames to play (add &frames=N)');
    const kept = params.get('store') === 'kept';
    const args = ['--replay', REPLAY_FILE, '--frames', frames, '--report', REPORT_FILE,
                  '--prefs', (kept ? STORE_DIR : RUN_DIR) + '/prefs.sqlite'];
    const level = params.get('level');
    if (level !== null) args.push('--level', level);
    if (params.has('headless')) args.push('--headless');
    return args;
  }

  // ---- the replay, fetched while the game loads ---------------------------------------------

  const replayText = scripted ? fetchReplay(replayUrl) : Promise.resolve(null);

  async function fetchReplay(url) {
    let response;
    try {
      response = await fetch(url, {cache: 'no-store'});
    } catch (error) {
      throw new Error('cannot load the replay ' + url + ': ' + error.message);
    }
    if (!response.ok) throw new Error('cannot load the replay ' + url + ': HTTP ' + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  // ---- the store: a folder of the game's file system kept in IndexedDB ----------------------

  function mountStore() {
    FS.mkdir(STORE_DIR);
    FS.mkdir(RUN_DIR);
    let database = null;
    try {
      database = window.indexedDB;
    } catch (error) {
      database = null;
    }
    if (!database) {
      Module.storeLasting = false;
      return;
    }
    FS.mount(IDBFS, {}, STORE_DIR);
    addRunDependency('store');
    FS.syncfs(true, function (error) {
      if (error) {
        console.warn('wingline: the browser refuses its storage (' + error + '); progress stays in memory');
        FS.unmount(STORE_DIR);
        Module.storeLasting = false;
      } else {
        Module.storeLasting = true;
      }
      removeRunDependency('store');
    });
  }

  // Copies the store's folder to IndexedDB after each change; copies never overlap, and a
  // change made during one is copied right after it.
  let copying = false;
  let copyAgain = false;
  let copied = null;
  function saveStore() {
    if (!Module.storeLasting) return;
    if (copying) {
      copyAgain = true;
      return;
    }
    copying = true;
    page.saving++;
    if (!copied) page.saved = new Promise(function (resolve) { copied = resolve; });
    FS.syncfs(false, function (error) {
      copying = false;
      page.saving--;
      if (error) console.warn('wingline: the store could not be copied to the browser\'s storage: ' + error);
      if (copyAgain) {
        copyAgain = false;
        saveStore();
      } else {
        const done = copied;
        copied = null;
        done();
      }
    });
  }

  // ---- the end of a run ---------------------------------------------------------------------

  const errorLines = [];

  let runStart = 0;
  function watchFirstFrame() {
    if (page.ended || Module.ccall('wingline_frames', 'number', [], []) > 0) {
      page.firstFrameAt = performance.now();
      return;
    }
    requestAnimationFrame(watchFirstFrame);
  }

  function runEnded(status) {
    page.runMs = performance.now() - runStart;
    page.ended = true;
    page.status = status;
    if (status !== 0 && status !== 3) {
      fail(errorLines.length ? errorLines.join('\n') : 'the game stopped with status ' + status);
      return;
    }
    if (!scripted) return;
    let text = '';
    try {
      text = FS.readFile(REPORT_FILE, {encoding: 'utf8'});
    } catch (error) {
      fail('the run wrote no report');
      return;
    }
    reportElement.textContent = text;
    const report = JSON.parse(text);
    console.log('wingline: the replay ended ' + report.outcome + ' after ' + report.frames + ' frames' +
                (status === 3 ? ' (its progress could not be saved)' : ''));
  }

  // ---- sound starts with the first touch, as browsers ask -----------------------------------

  function resumeAudio() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  for (const type of ['pointerdown', 'touchstart', 'touchend', 'keydown']) {
    window.addEventListener(type, resumeAudio, {capture: true, passive: true});
  }

  // ---- no scrolling, zooming or menus while drawing -----------------------------------------

  for (const type of ['touchmove', 'gesturestart', 'contextmenu', 'dblclick']) {
    document.addEventListener(type, function (event) { event.preventDefault(); }, {passive: false});
  }
  document.body.classList.add(scripted ? 'replaying' : 'playing');

  // ---- the game module ----------------------------------------------------------------------

  window.Module = {
    canvas: canvas,
    preRun: [mountStore],
    saveStore: saveStore,
    onRunEnded: runEnded,
    print: function (line) { console.log(line); },
    printErr: function (line) {
      // "wingline: ..." lines end the run and say why; the rest are the log's warnings.
      if (line.startsWith('wingline: ')) {
        errorLines.push(line.slice('wingline: '.length));
        console.error(line);
      } else if (line.startsWith('[warning] progress cannot be saved')) {
        console.warn(line);
        show('Progress cannot be saved in this browser: play goes on, but it is lost when the page closes.',
             {noticeMs: 8000});
      } else if (line.startsWith('[info]')) {
        console.info(line);
      } else if (line.startsWith('[error]')) {
        console.error(line);
      } else {
        console.warn(line);
      }
    },
    onAbort: function (what) { fail('the game stopped: ' + what); },
    onRuntimeInitialized: async function () {
      try {
        const args = commandLine();
        const replay = await replayText;
        if (replay) FS.writeFile(REPLAY_FILE, replay);
        runStart = performance.now();
        requestAnimationFrame(watchFirstFrame);
        Module.callMain(args);
      } catch (error) {
        fail(error.message);
      }
    },
  };
  replayText.catch(function () {});  // reported when the game asks for it

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('wingline: no offline copy: ' + error.message);
    });
  }
})();
