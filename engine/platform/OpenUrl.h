#pragma once

#include "engine/base/ScopedOverride.h"

#include <functional>
#include <string>

namespace eng {

// Opens a web or store link in the system's handler (browser, store app). Only http, https
// and market links made of URI characters pass; anything else is refused with false, so a
// stray file: link or a string with spaces and quotes never reaches the system.
bool openUrl(const std::string& url);

// Whether openUrl would pass `url` on.
bool isOpenableUrl(const std::string& url);

// Receives the links that pass the filter instead of the system (tests), put in through
// ScopedOverride<OpenUrlHandler>. An empty handler is the system's.
using OpenUrlHandler = std::function<bool(const std::string& url)>;

template <>
struct ServiceSlot<OpenUrlHandler> {
    using Value = OpenUrlHandler;
    static Value exchange(Value handler);
};

} // namespace eng
