#include "engine/platform/OpenUrl.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace eng {

namespace {

OpenUrlHandler& handlerSlot() {
    static OpenUrlHandler handler;
    return handler;
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Unreserved and reserved URI characters plus '%' for escapes. Spaces, quotes, backslashes,
// angle brackets, braces, '|', '^' and '`' must be percent-encoded in a real link, so a link
// holding them is malformed or made up.
bool isUriChar(char c) {
    static constexpr std::string_view kPunct = "-._~:/?#[]@!$&'()*+,;=%";
    return isAlnum(c) || kPunct.find(c) != std::string_view::npos;
}

} // namespace

bool isOpenableUrl(const std::string& url) {
    static constexpr std::array<std::string_view, 3> kSchemes = {"http", "https", "market"};
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), lower);
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) {
        return false;
    }
    // Every accepted scheme names an authority ("//host" or "//details?id=..."): it must
    // follow and not be empty.
    const std::string_view rest = std::string_view(url).substr(colon + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') {
        return false;
    }
    return std::all_of(url.begin(), url.end(), isUriChar);
}

bool openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        return false;
    }
    if (const OpenUrlHandler& handler = handlerSlot()) {
        return handler(url);
    }
    // SDL starts the desktop's opener (xdg-open) directly, without a shell.
    return SDL_OpenURL(url.c_str()) == 0;
}

OpenUrlHandler ServiceSlot<OpenUrlHandler>::exchange(OpenUrlHandler handler) {
    return std::exchange(handlerSlot(), std::move(handler));
}

} // namespace eng
