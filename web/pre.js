// Runs inside the game's module before main(): the data folder (save file, preferences) lives in
// the browser's IndexedDB. It is read into memory before the game starts and written back after
// every file the game replaces there (Module.outpostPersist, called from the storage layer).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('outpost-data');
  FS.syncfs(true, function (err) {
    // A browser that refuses storage (private mode) still plays; the save then lasts one visit.
    if (err) console.warn('outpost: the saved data could not be read from this browser\'s storage: ' + err);
    removeRunDependency('outpost-data');
  });
});

(function () {
  var writing = false, again = false;
  // One write-back at a time; a change made while one runs is written right after it.
  Module['outpostPersist'] = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.warn('outpost: the save could not be written to this browser\'s storage: ' + err);
      else Module['outpostPersisted'] = (Module['outpostPersisted'] || 0) + 1;
      if (again) { again = false; Module['outpostPersist'](); }
    });
  };
  // True while a write-back runs or waits: the latest change is not lasting yet.
  Module['outpostPersistPending'] = function () { return writing || again; };
})();
