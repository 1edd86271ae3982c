// Runs before the game's main(): checks that the browser can draw the game (WebGL), makes
// sure no other tab plays on the same saved data (the desktop refuses a second game on one
// data folder the same way), then mounts the saved data (IndexedDB, as IDBFS) on /saves and
// loads it. The page (shell.html) shows what stops the game.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var saveFolder = '/saves'; // kSaveFolder in main.cpp

  function hasWebGL() {
    try {
      var canvas = document.createElement('canvas');
      return !!(canvas.getContext('webgl2') || canvas.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  // Held until the page goes away. A browser without Web Locks goes on unlocked, as the
  // desktop does where no lock file can be made.
  function takeTheLock() {
    if (!navigator.locks || !navigator.locks.request) {
      return Promise.resolve(true);
    }
    return new Promise(function (resolve, reject) {
      navigator.locks.request('brovik-saves', { ifAvailable: true }, function (lock) {
        resolve(lock !== null);
        return lock === null ? undefined : new Promise(function () {});
      }).catch(reject);
    });
  }

  // A browser that keeps no storage (storage blocked) starts with none: the game plays, and
  // its save notice says that progress is not kept.
  function loadSaves() {
    return new Promise(function (resolve) {
      FS.mkdir(saveFolder);
      FS.mount(IDBFS, {}, saveFolder);
      FS.syncfs(true, function (error) {
        if (error) {
          console.warn('brovik: the saved data could not be read (' + (error.name || error) + ')');
        }
        resolve();
      });
    });
  }

  addRunDependency('brovik-start');
  if (!hasWebGL()) {
    // The game never starts: the dependency stays.
    Module.brovikStopped('webgl');
    return;
  }
  takeTheLock().then(function (held) {
    if (!held) {
      Module.brovikStopped('second-tab');
      return;
    }
    return loadSaves().then(function () {
      removeRunDependency('brovik-start');
    });
  }).catch(function (error) {
    console.warn('brovik: ' + error);
    loadSaves().then(function () { removeRunDependency('brovik-start'); });
  });
});
