#include "engine/web/BrowserStorage.h"

#include "engine/app/UserSettings.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

#include <emscripten.h>

#include <string>

namespace {

// Writes the in-memory file system's saved data back to IndexedDB. One write-back at a time:
// a save during one asks for another after it, which takes everything saved by then.
EM_JS(void, brovik_write_back, (), {
    if (Module.brovikWriteBack) {
        Module.brovikWriteBack.again = true;
        return;
    }
    Module.brovikWriteBack = {again : false};
    var go = function() {
        FS.syncfs(false, function(error) {
            var name = error ? String(error.name || error.message || error) : "";
            Module.ccall("brovik_write_back_done", null, ["string"], [name]);
            if (Module.brovikWriteBack.again) {
                Module.brovikWriteBack.again = false;
                go();
            } else {
                Module.brovikWriteBack = null;
            }
        });
    };
    go();
});

// The page going away (closed, reloaded, navigated from, frozen on a phone): whatever waits
// is saved and written back, as far as the browser lets it finish.
EM_JS(void, brovik_watch_page_hide, (), {
    window.addEventListener("pagehide", function() { Module.ccall("brovik_page_hidden", null, [], []); });
});

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void brovik_write_back_done(const char* errorName) {
    const std::string name = errorName != nullptr ? errorName : "";
    if (!name.empty()) {
        eng::log::warning("saves: the browser did not store the saved data (%s)", name.c_str());
    }
    eng::UserSettings::get().setCopyProblem(eng::problemFromBrowserError(name),
                                            name.empty() ? "" : "the browser refused: " + name);
}

EMSCRIPTEN_KEEPALIVE void brovik_page_hidden() {
    // A flush that writes calls the write-back itself.
    eng::UserSettings::flushIfOpen();
    brovik_write_back();
}

} // extern "C"

namespace eng {

void keepSavesInBrowser() {
    SettingsStore::setAfterSave([] { brovik_write_back(); });
    brovik_watch_page_hide();
}

StoreProblem problemFromBrowserError(std::string_view name) {
    if (name.empty()) {
        return StoreProblem::None;
    }
    if (name == "QuotaExceededError") {
        return StoreProblem::DiskFull;
    }
    // Storage turned off, a private window that keeps none, a blocked database.
    if (name == "SecurityError" || name == "InvalidStateError" || name == "NotAllowedError" ||
        name == "UnknownError") {
        return StoreProblem::NoPermission;
    }
    return StoreProblem::CannotOpen;
}

} // namespace eng
