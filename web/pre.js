// Runs inside the game's module before main(): the data folder (save file, preferences) lives in
// the browser's IndexedDB. It is read into memory before the game starts, and every file the game
// replaces there is written back at once, inside the call that wrote it (Module.outpostPersist,
// called from the storage layer): the IndexedDB request and its commit leave in the same task as
// the save, so a tab closed right after a win still keeps it. A save counts as written only when
// IndexedDB says its transaction is complete (on disk, where the browser offers strict durability).
performance.mark('outpost:script');
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  performance.mark('outpost:prerun');
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('outpost-data');
  // The database web/index.html opened early, when it could; else IDBFS opens it now.
  var early = window['outpostStorage'] || Promise.resolve(null);
  early.then(function (db) {
    if (db && !IDBFS.dbs['/data']) IDBFS.dbs['/data'] = db;
    FS.syncfs(true, function (err) {
      // A browser that refuses storage (private mode) still plays; the save then lasts one visit.
      if (err) console.warn('outpost: the saved data could not be read from this browser\'s storage: ' + err);
      else Module['outpostStored'] = outpostLocalFiles();
      performance.mark('outpost:stored');
      removeRunDependency('outpost-data');
    });
  });
});

// Every file and folder under /data with its time and, for files, its bytes.
function outpostLocalFiles() {
  var out = {};
  var mount = FS.lookupPath('/data').node.mount;
  IDBFS.getLocalSet(mount, function (err, local) {
    if (err) return;
    Object.keys(local.entries).forEach(function (path) {
      var stat = FS.stat(path);
      var file = FS.isFile(stat.mode);
      // Small files (the save, the preferences) also by their bytes: two writes within one
      // millisecond share a time.
      var sum = 0;
      if (file && stat.size <= 65536) {
        var bytes = FS.readFile(path);
        for (var i = 0; i < bytes.length; ++i) sum = (sum * 31 + bytes[i]) | 0;
      }
      out[path] = { time: stat.mtime.getTime(), size: file ? stat.size : -1, sum: sum };
    });
  });
  return out;
}

(function () {
  var inFlight = 0;

  function sameFile(a, b) { return a && b && a.time === b.time && a.size === b.size && a.sum === b.sum; }

  // Writes what changed under /data since the last write-back, in one transaction, now.
  function persist() {
    var stored = Module['outpostStored'];
    var db = IDBFS.dbs['/data'];
    if (!stored || !db) return;  // storage refused: nothing lasts beyond this visit
    var now = outpostLocalFiles();
    var put = [], gone = [];
    Object.keys(now).forEach(function (p) { if (!sameFile(now[p], stored[p])) put.push(p); });
    Object.keys(stored).forEach(function (p) { if (!now[p]) gone.push(p); });
    if (!put.length && !gone.length) return;
    var transaction;
    try {
      // Strict: the transaction completes only once the data is flushed to disk (Chromium 83+,
      // Firefox 40+); elsewhere the option is ignored and the browser's default holds.
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', { 'durability': 'strict' });
    } catch (e) {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    }
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    put.sort().forEach(function (p) {
      IDBFS.loadLocalEntry(p, function (err, entry) { if (!err) store.put(entry, p); });
    });
    gone.sort().reverse().forEach(function (p) { store.delete(p); });
    // Taken as stored now, so the next write-back sends only newer changes; a failure puts the
    // old view back, and the next write-back sends these again.
    Module['outpostStored'] = now;
    ++inFlight;
    transaction.oncomplete = function () {
      --inFlight;
      Module['outpostPersisted'] = (Module['outpostPersisted'] || 0) + 1;
      if (!inFlight && Module['outpostWritten']) Module['outpostWritten']();
    };
    var ended = false;  // an error is followed by an abort: one report
    transaction.onerror = transaction.onabort = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      if (ended) return;
      ended = true;
      --inFlight;
      Module['outpostStored'] = stored;
      console.warn('outpost: the save could not be written to this browser\'s storage: ' +
                   (transaction.error || 'the write was aborted'));
    };
    // Sends the commit now instead of when this task ends (Chromium 76+, Firefox 74+). Quoted, as is
    // the option above, so the closure compiler never renames a name the browser reads.
    if (transaction['commit']) transaction['commit']();
  }

  Module['outpostPersist'] = persist;
  // True while a write-back runs: the latest change is not lasting yet.
  Module['outpostPersistPending'] = function () { return inFlight > 0; };

  // The page going away (another tab, the phone locked, the tab closed) writes anything still
  // unwritten while the page may still run.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);
})();
