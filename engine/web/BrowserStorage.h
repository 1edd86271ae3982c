#pragma once

#include "engine/storage/StoreHealth.h"

#include <string_view>

namespace eng {

// Saved data in a browser. The data folder is a folder of the page's IndexedDB (IDBFS): the
// page's start-up script mounts it and loads it before the game starts. keepSavesInBrowser()
// writes it back after every save of the settings store and when the page goes away (pagehide);
// a write-back the browser refuses (storage full, private mode, storage blocked) shows as the
// store's health, in the same notice as a full disk on the desktop, until one succeeds.
void keepSavesInBrowser();

// The store's problem for a write-back that failed with the DOM exception `name`
// ("QuotaExceededError", ...); None for an empty name.
StoreProblem problemFromBrowserError(std::string_view name);

} // namespace eng
