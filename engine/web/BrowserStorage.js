// The browser's side of engine/web/BrowserStorage.cpp (linked with --js-library).
mergeInto(LibraryManager.library, {
  // Writes the in-memory file system's saved data back to IndexedDB. One write-back at a time:
  // a save during one asks for another after it, which takes everything saved by then.
  brovik_write_back__deps: ['$FS'],
  brovik_write_back: function () {
    if (Module.brovikWriteBack) {
      Module.brovikWriteBack.again = true;
      return;
    }
    Module.brovikWriteBack = { again: false };
    var go = function () {
      FS.syncfs(false, function (error) {
        var name = error ? String(error.name || error.message || error) : '';
        Module.ccall('brovik_write_back_done', null, ['string'], [name]);
        if (Module.brovikWriteBack.again) {
          Module.brovikWriteBack.again = false;
          go();
        } else {
          Module.brovikWriteBack = null;
        }
      });
    };
    go();
  },

  // The page going away (closed, reloaded, navigated from, frozen on a phone).
  brovik_watch_page_hide: function () {
    window.addEventListener('pagehide', function () {
      Module.ccall('brovik_page_hidden', null, [], []);
    });
  },
});
