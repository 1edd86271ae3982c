#include "MessagePainter.h"

#include "Label.h"
#include "TextRenderer.h"
#include "app/StartupLines.h"
#include "services/manager/SaveNoticeMessages.h"

#include <cmath>
#include <string>

namespace assetgen::messages {

namespace {

constexpr int kMargin = 4;
// The pictures are larger than the game shows them (kNoticePictureScale,
// kStartupPictureScale). The save notice's text: 24 px, in a strip 720 units wide with 12 on each
// side.
constexpr float kNoticeSize = 24.0f * kNoticePictureScale;
constexpr float kNoticeWidth = (720.0f - 24.0f) * kNoticePictureScale;
constexpr Rgba kNoticeColour = Rgba::hex(0xFFECA0);
// The start-up error page: a 44 px heading and 26 px lines, pale grey, on 92 % of 720.
constexpr float kHeadingSize = 44.0f * kStartupPictureScale;
constexpr float kLineSize = 26.0f * kStartupPictureScale;
constexpr float kPageWidth = 720.0f * 0.92f * kStartupPictureScale;
constexpr Rgba kPageColour = Rgba::hex(0xEBEBF0);

// One line of `text` in `colour`, its ink centred in a picture just big enough for it and at
// most `maxWidth` wide.
Canvas line(const TextRenderer& font, const std::string& text, float size, float maxWidth,
            Rgba colour) {
    TextStyle style;
    style.size = font.fitting(text, size, maxWidth - 2.0f * kMargin);
    style.top = colour;
    style.bottom = colour;
    const Mask ink = font.render(text, style.size);
    // The height of a line of the font rather than of the ink, so that every message of one
    // size has the same height.
    const int height = static_cast<int>(std::ceil(style.size * 1.25f)) + 2 * kMargin;
    Canvas canvas(ink.width() + 2 * kMargin, height);
    drawText(canvas, font, text,
             {static_cast<float>(canvas.width()) * 0.5f, static_cast<float>(height) * 0.5f}, style);
    return canvas;
}

} // namespace

std::vector<NamedPicture> all(const TextRenderer& font) {
    std::vector<NamedPicture> pictures;
    for (const NoticePicture& notice : saveNoticePictures()) {
        pictures.push_back(
            {notice.picture, line(font, notice.text, kNoticeSize, kNoticeWidth, kNoticeColour)});
    }
    pictures.push_back(
        {kCannotStartPicture, line(font, kCannotStartText, kHeadingSize, kPageWidth, kPageColour)});
    pictures.push_back(
        {kReinstallPicture, line(font, kReinstallText, kLineSize, kPageWidth, kPageColour)});
    return pictures;
}

} // namespace assetgen::messages
