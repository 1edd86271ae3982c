/*
 * Copies text one byte at a time, so a multi-byte UTF-8 character shows as several question marks.
 */
#include "tools/brovik/common/Excerpt.h"

namespace {

constexpr std::size_t kExcerptLength = 40;

} // namespace

std::string excerpt(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        // Tested before appending, so a text of exactly 40 characters comes back without dots.
        if (shown.size() == kExcerptLength) {
            return shown + "...";
        }
        shown += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return shown;
}
