/*
 * Lays a summary out once as a Picture, a list of boxes and texts in pixel coordinates, and then
 * turns that list into SVG text or PNG bytes by the ending of the name. drawSummary places one row
 * per game mode, with a heading and two panels from drawHistogram. svgOf and writePng both draw
 * the boxes in list order and the texts after them, so a later box covers an earlier one and no
 * box covers a text.
 */
#include "tools/brovik/sim/SimPlot.h"

#include "tools/brovik/sim/SimSummary.h"

#include "engine/render/Image.h"
#include "engine/render/PngEncoder.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

// The picture as a list of boxes and texts, drawn once as SVG and once as pixels.
struct Colour {
    std::uint8_t r, g, b;
};
struct Box {
    int x, y, w, h;
    Colour colour;
};
struct Text {
    int x, y; // the baseline's start, or its middle when centred
    int size;
    bool centred;
    std::string text;
};
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Box> boxes;
    std::vector<Text> texts;
};

constexpr Colour kBackground{255, 255, 255};
constexpr Colour kAxis{60, 60, 60};
constexpr Colour kGrid{225, 225, 225};
constexpr Colour kScoreBars{52, 120, 196};
constexpr Colour kMoveBars{222, 126, 40};
constexpr Colour kLevelMark{200, 40, 40};
constexpr Colour kLimitBars{120, 120, 120};
constexpr int kPanelWidth = 560;
constexpr int kPanelHeight = 330;
// The panel starts 100 pixels down its row, below the headings, and ends at 430, which leaves 10
// before the next row.
constexpr int kRowHeight = 440;
constexpr int kBins = 30;

// Short labels for the axes and notes: 9999 stays as it is, 20000 becomes 20k and 1500000 becomes
// 1.5M. %g drops trailing zeros and keeps six significant digits, so 1234567 reads 1.23457M.
std::string compact(long long value) {
    char text[32];
    if (value >= 1'000'000) {
        std::snprintf(text, sizeof text, "%gM", static_cast<double>(value) / 1e6);
    } else if (value >= 10'000) {
        std::snprintf(text, sizeof text, "%gk", static_cast<double>(value) / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%lld", value);
    }
    return text;
}

// The width of one bin: 1, 2 or 5 times a power of ten, the smallest such that kBins bins hold
// every value up to `largest`, so that the axis reads in round numbers.
long long niceBinWidth(long long largest) {
    // Bins start at 0, so `largest` + 1 whole values need a place, and the division rounds up: 29
    // still fits bins of width 1, 30 needs width 2. For 20000 it gives 20030 / 30 = 667, and the
    // first round width from there is 1000.
    const long long needed = std::max<long long>(1, (largest + kBins) / kBins);
    for (long long power = 1;; power *= 10) {
        // The candidates come in rising order (1, 2, 5, 10, 20, 50 and so on), so the first that
        // is wide enough is the smallest.
        for (long long step : {1, 2, 5}) {
            if (step * power >= needed) {
                return step * power;
            }
        }
    }
}

// What a histogram panel shows besides its bars.
struct PanelMarks {
    bool levels = false;  // a line at each difficulty level's first score, labelled
    long long limit = -1; // games at this value or above stopped at the move limit: own colour
};

// A histogram of per-game values as bars over equal bins from 0 to just past the largest
// value (as many bins of a round width as the data need, at most kBins).
void drawHistogram(Picture& picture, int left, int top, const SimHistogram& h,
                   const std::string& title, Colour colour, const PanelMarks& marks) {
    picture.texts.push_back({left + kPanelWidth / 2, top - 12, 16, true, title});
    // The plot lies inside the panel: 50 pixels on the left for the counts, 20 on the right, 20
    // above and 40 below for the ticks and their labels. That leaves 490 by 270 for the bars.
    const int plotLeft = left + 50;
    const int plotWidth = kPanelWidth - 70;
    const int plotBottom = top + kPanelHeight - 40;
    const int plotHeight = kPanelHeight - 60;
    const long long binWidth = niceBinWidth(h.max());
    // Only the bins up to the largest value are drawn: a largest value of 20000 with width 1000
    // gives 21 of them, so that 20000 itself has a bin.
    const int binCount = static_cast<int>(std::clamp<long long>(h.max() / binWidth + 1, 1, kBins));
    const double pixelsPerValue = static_cast<double>(plotWidth) / (binWidth * binCount);
    std::vector<std::uint64_t> bins(static_cast<std::size_t>(binCount), 0);
    // The part of each bin that stopped at the move limit; these games are counted in `bins` as
    // well.
    std::vector<std::uint64_t> limited(bins.size(), 0);
    std::uint64_t atLimit = 0;
    for (const auto& [value, games] : h.counts) {
        const auto bin =
            static_cast<std::size_t>(std::clamp<long long>(value / binWidth, 0, binCount - 1));
        bins[bin] += games;
        if (marks.limit >= 0 && value >= marks.limit) {
            limited[bin] += games;
            atLimit += games;
        }
    }
    // There is at least one bin, so max_element has something to point at, and the floor of 1
    // keeps barHeight from dividing by zero when no game was counted.
    const std::uint64_t highest =
        std::max<std::uint64_t>(1, *std::max_element(bins.begin(), bins.end()));
    // Grid lines at each quarter of the height, put in before the bars so that the bars cover
    // them.
    for (int g = 1; g <= 4; ++g) {
        picture.boxes.push_back({plotLeft, plotBottom - plotHeight * g / 4, plotWidth, 1, kGrid});
    }
    // Scaled so that the fullest bin takes the whole height: with 100 games in it, 50 games stand
    // 135 of 270 pixels high. A count that is tiny beside it may round to 0 and gets no box.
    const auto barHeight = [&](std::uint64_t games) {
        return static_cast<int>(
            std::lround(static_cast<double>(games) * plotHeight / static_cast<double>(highest)));
    };
    for (int b = 0; b < binCount; ++b) {
        const auto at = static_cast<std::size_t>(b);
        // Both edges are rounded from the bin's own position instead of adding up rounded widths,
        // so errors do not pile up: 21 bins of 23.33 pixels have edges at 0, 23, 47, 70 and so on,
        // the last at 490.
        const int x0 = plotLeft + static_cast<int>(std::lround(b * binWidth * pixelsPerValue));
        const int x1 =
            plotLeft + static_cast<int>(std::lround((b + 1) * binWidth * pixelsPerValue));
        // Leaves one pixel free on either side of a bar, but keeps very narrow bars visible.
        const int width = std::max(1, x1 - x0 - 2);
        const int height = barHeight(bins[at]);
        const int marked = barHeight(limited[at]);
        // The grey part stands on the axis with the coloured part on top: with height 100 and
        // marked 30, the colour fills the upper 70 pixels. Together they show the full count of
        // the bin.
        if (height > marked) {
            picture.boxes.push_back({x0 + 1, plotBottom - height, width, height - marked, colour});
        }
        if (marked > 0) {
            picture.boxes.push_back({x0 + 1, plotBottom - marked, width, marked, kLimitBars});
        }
    }
    if (atLimit > 0) {
        picture.texts.push_back({plotLeft + plotWidth / 2, plotBottom - plotHeight - 2, 11, true,
                                 compact(static_cast<long long>(atLimit)) +
                                     " games stopped at the move limit (" + compact(marks.limit) +
                                     ", grey)"});
    }
    if (marks.levels) {
        // Where each difficulty level comes into the dealer's reach; the labels stand one
        // below the other, so that close lines keep their own.
        for (const SimLevel& level : simLevels()) {
            const int x = static_cast<int>(std::lround(level.firstScore * pixelsPerValue));
            // Level 0 would lie on the axis itself, and a level past the right edge is beyond the
            // scores shown.
            if (level.level == 0 || x >= plotWidth) {
                continue;
            }
            picture.boxes.push_back(
                {plotLeft + x, plotBottom - plotHeight, 1, plotHeight, kLevelMark});
            picture.texts.push_back({plotLeft + x + 3, plotBottom - plotHeight + 12 * level.level,
                                     11, false, "level " + std::to_string(level.level)});
        }
    }
    // Added after the bars and marks, so that the axes stay visible where they meet.
    picture.boxes.push_back({plotLeft, plotBottom, plotWidth, 2, kAxis});
    picture.boxes.push_back({plotLeft - 2, plotBottom - plotHeight, 2, plotHeight + 2, kAxis});
    // Spreads the labels out: 21 bins get one at every fifth edge (0, 5, 10, 15, 20), 10 bins at
    // every second. Bin edges are labelled, not bins, hence one edge more than there are bins.
    const int tickEvery = binCount > 15 ? 5 : binCount > 6 ? 2 : 1;
    for (int bin = 0; bin <= binCount; bin += tickEvery) {
        const int x = plotLeft + static_cast<int>(std::lround(bin * binWidth * pixelsPerValue));
        picture.boxes.push_back({x, plotBottom + 2, 1, 5, kAxis});
        picture.texts.push_back({x, plotBottom + 22, 13, true, compact(binWidth * bin)});
    }
    // The count axis carries two labels: the fullest bin at the top and 0 at the bottom.
    picture.texts.push_back({plotLeft - 30, plotBottom - plotHeight + 5, 13, true,
                             compact(static_cast<long long>(highest))});
    picture.texts.push_back({plotLeft - 30, plotBottom + 5, 13, true, "0"});
}

Picture drawSummary(const SimSummary& summary) {
    Picture picture;
    // Two panels with 20 pixels before, between and after them: they start at 20 and 600 in a
    // width of 1180.
    picture.width = 2 * kPanelWidth + 60;
    // A summary without modes still gives a blank picture one row high instead of one of height 0,
    // for which no surface could be filled.
    picture.height = std::max<int>(1, static_cast<int>(summary.modes.size())) * kRowHeight;
    picture.boxes.push_back({0, 0, picture.width, picture.height, kBackground});
    int row = 0;
    for (const auto& [name, mode] : summary.modes) {
        const int top = row * kRowHeight;
        std::ostringstream heading;
        heading << name << " games, " << summary.bot << " bot: " << mode.games
                << " games, median score " << mode.scores.percentile(0.5) << ", median length "
                << mode.moves.percentile(0.5) << " moves";
        picture.texts.push_back({picture.width / 2, top + 30, 18, true, heading.str()});
        std::ostringstream levels;
        levels << "games reaching";
        for (const SimLevel& level : simLevels()) {
            if (level.level > 0) {
                levels << (level.level > 1 ? ",  " : " ") << "level " << level.level << " (score "
                       << level.firstScore << "): " << mode.gamesReaching(level.firstScore);
            }
        }
        picture.texts.push_back({picture.width / 2, top + 54, 14, true, levels.str()});
        // Scores get the level lines and no limit; the lengths get the limit, so that games cut
        // short there show in grey.
        drawHistogram(picture, 20, top + 100, mode.scores, "final score (games per bin)",
                      kScoreBars, PanelMarks{true, -1});
        drawHistogram(picture, 40 + kPanelWidth, top + 100, mode.moves,
                      "game length in moves (games per bin)", kMoveBars,
                      PanelMarks{false, summary.moveLimit});
        ++row;
    }
    return picture;
}

// Replaces the characters that would be read as markup between tags. Quotes are left alone, so the
// result does not suit an attribute value.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string svgOf(const Picture& picture) {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width << "\" height=\""
        << picture.height << "\" font-family=\"DejaVu Sans, sans-serif\">\n";
    for (const Box& b : picture.boxes) {
        // The colour parts are bytes, which a stream would print as characters without int().
        svg << "<rect x=\"" << b.x << "\" y=\"" << b.y << "\" width=\"" << b.w << "\" height=\""
            << b.h << "\" fill=\"rgb(" << int(b.colour.r) << "," << int(b.colour.g) << ","
            << int(b.colour.b) << ")\"/>\n";
    }
    for (const Text& t : picture.texts) {
        svg << "<text x=\"" << t.x << "\" y=\"" << t.y << "\" font-size=\"" << t.size << "\""
            << (t.centred ? " text-anchor=\"middle\"" : "") << ">" << escaped(t.text)
            << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

// zlib's default: a plot is written once, so size counts more than time.
constexpr int kPngLevel = 6;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Lets a unique_ptr free the surface, so the early returns in writePng need no clean-up.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Draws the picture into pixels; texts need the DejaVu font and are left out without it.
bool writePng(const Picture& picture, std::ostream& out, std::string& error) {
    // RGBA32 names the order of the bytes in memory, red first, on either byte order of the
    // machine, so the rows can be copied into the image as they are.
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32,
                                                   SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    for (const Box& b : picture.boxes) {
        const SDL_Rect rect{b.x, b.y, b.w, b.h};
        // SDL_MapRGB gives full opacity, and the background box covers the whole picture, so no
        // pixel stays transparent.
        SDL_FillRect(surface.get(), &rect,
                     SDL_MapRGB(surface->format, b.colour.r, b.colour.g, b.colour.b));
    }
    // Initialises the font library only if nothing has done so before.
    const bool ttfStarted = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (ttfStarted) {
        std::vector<std::pair<int, TTF_Font*>> fonts;
        // Opens each size once and keeps it for the later texts of that size. A failed opening is
        // not remembered, so the next text tries again.
        auto fontOfSize = [&](int size) -> TTF_Font* {
            for (const auto& [s, f] : fonts) {
                if (s == size) {
                    return f;
                }
            }
            TTF_Font* font = TTF_OpenFont(kFont, size);
            if (font != nullptr) {
                fonts.emplace_back(size, font);
            }
            return font;
        };
        for (const Text& t : picture.texts) {
            TTF_Font* font = fontOfSize(t.size);
            if (font == nullptr) {
                continue;
            }
            Surface ink(TTF_RenderUTF8_Blended(font, t.text.c_str(), SDL_Color{30, 30, 30, 255}));
            if (!ink) {
                continue;
            }
            // The counterpart of text-anchor="middle" in the SVG: half of the rendered width goes
            // to the left of x.
            const int x = t.centred ? t.x - ink->w / 2 : t.x;
            // SDL places the top edge of a text while t.y is its baseline, so the font's ascent is
            // taken off; both formats then put the text at the same height.
            SDL_Rect at{x, t.y - TTF_FontAscent(font), ink->w, ink->h};
            SDL_BlitSurface(ink.get(), nullptr, surface.get(), &at);
        }
        // The fonts are plain pointers and have to be closed by hand; nothing between opening them
        // and here returns early.
        for (const auto& [s, f] : fonts) {
            TTF_CloseFont(f);
        }
    }
    // Encoded in memory, so the bytes reach the file through the stream, whose failures (a
    // full disk, a full device) the caller sees.
    eng::Image image;
    image.width = surface->w;
    image.height = surface->h;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    image.pixels.resize(rowBytes * static_cast<std::size_t>(image.height));
    // Copied row by row because the surface may pad its rows (pitch), while the image holds them
    // without gaps.
    for (int y = 0; y < image.height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        std::copy_n(row, rowBytes, image.pixels.data() + static_cast<std::size_t>(y) * rowBytes);
    }
    const std::vector<std::uint8_t> png = eng::PngEncoder::encode(image, kPngLevel);
    if (png.empty()) {
        error = "the picture could not be encoded";
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return true;
}

// Only the tail of `text` is made lower case, so `end` must be given in lower case: "Plot.PNG"
// ends with ".png". The lambda takes an unsigned char because tolower is undefined for negative
// values.
bool endsWith(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) {
        return false;
    }
    std::string tail = text.substr(text.size() - end.size());
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == end;
}

} // namespace

// Looks at the name alone, so runSimCommand can refuse a wrong ending before any game is played.
bool isSimPlotName(const std::string& path) {
    return endsWith(path, ".svg") || endsWith(path, ".png");
}

bool writeSimPlot(const SimSummary& summary, const std::string& name, std::ostream& out,
                  std::string& error) {
    const Picture picture = drawSummary(summary);
    // Any name that does not end in .png gets SVG, so callers test it with isSimPlotName first.
    // For SVG the result is true even if the stream has failed; that is left to the stream's
    // owner.
    if (endsWith(name, ".png")) {
        return writePng(picture, out, error);
    }
    out << svgOf(picture);
    return true;
}
