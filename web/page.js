// The page around the game's module: where it draws, where its messages go, the app's offline
// files and lasting storage, and what the page offers to tests (window.outpostSummary,
// window.outpostFirstFrameMs, window.outpostSavesWritten).
'use strict';
(function () {
  var message = document.getElementById('message');
  var canvas = document.getElementById('canvas');
  var ready = false;

  function showError(text) {
    message.textContent = text;
    message.className = 'error';
    message.style.display = '';
  }

  // No pinch zoom, double-tap zoom or long-press menu on the page (iOS ignores user-scalable).
  ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // The worker index.html started to get the browser's GPU side going (null where it could not).
  var warmer = window.outpostGraphicsWarmer || null;

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () { ready = true; performance.mark('outpost:runtime'); },
    // Without the worker (a browser with no WebGL in workers), the page asks for the context here,
    // once the game's code and data are on their way, so the wait runs while they download; the
    // game's own request, with exactly these attributes, then gets this same context.
    preInit: function () {
      if (warmer) return;
      try {
        canvas.getContext('webgl2', {
          alpha: false, depth: true, stencil: false, antialias: false, premultipliedAlpha: true,
          preserveDrawingBuffer: false, powerPreference: 'default', failIfMajorPerformanceCaveat: false,
        });
        // The game's own request now gets this context at once (render/web_view.cpp).
        window.outpostGraphicsWarm = true;
      } catch (e) { /* the game's own request says what is missing */ }
    },
    // The module index.html began compiling as it downloaded; where it could not, or that failed,
    // the code is fetched and compiled here as emscripten would.
    instantiateWasm: function (imports, receive) {
      var fetched = function () {
        return fetch('outpost.wasm', { credentials: 'same-origin' })
          .then(function (response) {
            if (!response.ok) throw new Error('outpost.wasm: HTTP ' + response.status);
            return response.arrayBuffer();
          })
          .then(function (bytes) { return WebAssembly.compile(bytes); });
      };
      var compiled = window.outpostCode ? window.outpostCode.catch(fetched) : fetched();
      compiled
        .then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
        })
        .catch(function (e) { showError('The game could not load: ' + (e && e.message ? e.message : e)); });
      return {};
    },
    onAbort: function (what) { showError('The game stopped: ' + what); },
    outpostShowError: showError,
    outpostFirstFrame: function () {
      window.outpostFirstFrameMs = performance.now();
      message.style.display = 'none';
      if (warmer) warmer.terminate();
      warmer = null;
    },
    // Every save and preference written so far is on disk (IndexedDB said so): only now does the
    // page count the save as written.
    outpostWritten: function () {
      window.outpostSavesWritten = (window.outpostSavesWritten || 0) + 1;
      window.outpostLastWrittenMs = performance.now();
      askToKeepStorage();
    },
  };
  window.outpostSavesWritten = 0;

  // Safari wipes a site's storage after seven days without a visit, and any browser may when the
  // disk fills, unless the site's storage is made persistent. Asked once, after the first save
  // that was written, when the player has something to keep; the browser decides (Chromium by
  // how much the page is used or whether it is installed, Firefox by asking the player).
  function askToKeepStorage() {
    if (askToKeepStorage.done || !navigator.storage || !navigator.storage.persist) return;
    askToKeepStorage.done = true;
    navigator.storage.persisted().then(function (kept) {
      if (kept) return true;
      try {
        if (localStorage.getItem('outpost-asked-to-persist')) return false;
        localStorage.setItem('outpost-asked-to-persist', '1');
      } catch (e) { /* no localStorage: ask this once per visit */ }
      return navigator.storage.persist();
    }).then(function (kept) { window.outpostStoragePersisted = kept; }, function () {});
  }

  // The offline copy of the game (sw.js): served over http(s) only; from a file it plays online.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('outpost: the game cannot be kept for offline play here: ' + e.message);
    });
  }

  // The summary line a headless run prints, for the game as it stands now ('' before it runs).
  window.outpostSummary = function () {
    return ready ? window.Module.ccall('outpost_summary', 'string', [], []) : '';
  };
  // The pause panel's buttons in CSS pixels of the canvas ([] while playing).
  window.outpostPauseButtons = function () {
    return ready ? JSON.parse(window.Module.ccall('outpost_pause_buttons', 'string', [], [])) : [];
  };
  // The on-screen pause button in CSS pixels of the canvas (null while the panel is up).
  window.outpostPauseButton = function () {
    if (!ready) return null;
    const b = JSON.parse(window.Module.ccall('outpost_pause_button', 'string', [], []));
    return 'x' in b ? b : null;
  };
  // Whether the floating joystick is held, and so drawn.
  window.outpostJoystickShown = function () {
    return ready ? window.Module.ccall('outpost_joystick_shown', 'number', [], []) === 1 : false;
  };
  // Completes the level being played, as a win does (it saves the reached level).
  window.outpostCompleteLevel = function () {
    return ready ? window.Module.ccall('outpost_complete_level', 'number', [], []) === 1 : false;
  };

  // With ?record=1: the record of the play so far (bytes; null when not recording), and the same
  // offered as a file, to be played again with outpost --replay FILE.
  window.outpostRecord = function () {
    const text = ready ? window.Module.ccall('outpost_record', 'string', [], []) : '';
    if (!text) return null;
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  };
  window.outpostDownloadRecord = function () {
    const bytes = window.outpostRecord();
    if (!bytes) return false;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = 'outpost.rec';
    document.body.appendChild(link);
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); link.remove(); }, 0);
    return true;
  };

  // Plays a record (its bytes: a file from outpost --record, or window.outpostRecord()'s) as the
  // desktop's outpost --replay does, and gives back how it went: { exitCode, summary, message },
  // exit code 0 when it reached its record's final state; null before the game runs. The page's
  // own game ends first (reload the page to play again).
  window.outpostReplay = function (bytes) {
    if (!ready) return null;
    const view = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    let raw = '';
    for (let i = 0; i < view.length; i += 0x8000) raw += String.fromCharCode.apply(null, view.subarray(i, i + 0x8000));
    const text = window.Module.ccall('outpost_replay', 'string', ['string'], [btoa(raw)]);
    const first = text.indexOf('\n'), second = text.indexOf('\n', first + 1);
    return { exitCode: Number(text.slice(0, first)), summary: text.slice(first + 1, second), message: text.slice(second + 1) };
  };

  window.addEventListener('error', function (e) { if (!ready) showError('The game could not load: ' + e.message); });
})();
