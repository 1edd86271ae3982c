#include "engine/web/BrowserStorage.h"

#include "engine/app/UserSettings.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

#include <emscripten.h>
#include <string>

// In BrowserStorage.js.
extern "C" {
void brovik_write_back();
void brovik_watch_page_hide();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void brovik_write_back_done(const char* errorName) {
    const std::string name = errorName != nullptr ? errorName : "";
    if (!name.empty()) {
        eng::log::warning("saves: the browser did not store the saved data (%s)", name.c_str());
    }
    eng::UserSettings::get().setCopyProblem(eng::problemFromBrowserError(name),
                                            name.empty() ? "" : "the browser refused: " + name);
}

// Whatever waits is saved and written back, as far as the browser lets it finish.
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
