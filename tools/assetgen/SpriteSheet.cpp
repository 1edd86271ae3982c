/*
 * Packs pictures into one texture and describes their places as XML. `pack` is the way to obtain a
 * sheet: it rejects duplicate names, sorts, assigns places, draws, and finally reorders the places
 * by name for `plist`. Failures return before the texture is created, so no partial sheet escapes.
 */
#include "SpriteSheet.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace assetgen {

std::optional<SpriteSheet> SpriteSheet::pack(std::vector<Frame> frames, int width, int maxHeight,
                                             int padding) {
    std::set<std::string> names;
    for (const Frame& f : frames) {
        // Names become dictionary keys in the property list, where a repeated key could not
        // identify two frames.
        if (!names.insert(f.name).second) {
            return std::nullopt;
        }
    }
    // With the tallest first, a shelf's opening frame sets its height and later ones fit under it.
    // Unique names settle the remaining ties, so the layout does not depend on the input order.
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
        if (a.picture.height() != b.picture.height()) {
            return a.picture.height() > b.picture.height();
        }
        if (a.picture.width() != b.picture.width()) {
            return a.picture.width() > b.picture.width();
        }
        return a.name < b.name;
    });

    std::vector<Placement> placements;
    int x = padding;
    int y = padding;
    int shelfHeight = 0;
    for (const Frame& f : frames) {
        const int w = f.picture.width();
        const int h = f.picture.height();
        // Tested before wrapping, so a frame moved to a fresh shelf is known to fit there.
        if (w + 2 * padding > width) {
            return std::nullopt;
        }
        // With width 64, padding 2 and frames 20 wide, x runs 2, 24, 46; the third would need 46 +
        // 20 + 2 = 68, so it starts the next shelf at x = 2.
        if (x + w + padding > width) {
            x = padding;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        placements.push_back({f.name, x, y, w, h});
        x += w + padding;
        shelfHeight = std::max(shelfHeight, h);
    }
    // Height rounded up to a multiple of 8 texels.
    const int used = y + shelfHeight + padding;
    // 57 becomes 64 while 56 stays 56. The limit applies to the rounded value, so 57 used rows
    // fail a `maxHeight` of 60.
    const int height = (used + 7) / 8 * 8;
    if (height > maxHeight) {
        return std::nullopt;
    }
    Canvas texture(width, height);
    // Relies on `placements` still being in the order of `frames`, so it must run before the sort
    // by name below.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        texture.draw(frames[i].picture, placements[i].x, placements[i].y);
    }
    std::sort(placements.begin(), placements.end(),
              [](const Placement& a, const Placement& b) { return a.name < b.name; });
    return SpriteSheet(std::move(texture), std::move(placements));
}

std::string SpriteSheet::plist(const std::string& textureFileName) const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n"
        << "<dict>\n"
        << "    <key>frames</key>\n"
        << "    <dict>\n";
    // Frames are packed whole and unturned, hence the zero offset and a source size equal to the
    // packed size.
    for (const Placement& p : placements_) {
        out << "        <key>" << p.name << "</key>\n"
            << "        <dict>\n"
            << "            <key>frame</key>\n"
            << "            <string>{{" << p.x << "," << p.y << "},{" << p.width << "," << p.height
            << "}}</string>\n"
            << "            <key>offset</key>\n"
            << "            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n"
            << "            <false/>\n"
            << "            <key>sourceColorRect</key>\n"
            << "            <string>{{0,0},{" << p.width << "," << p.height << "}}</string>\n"
            << "            <key>sourceSize</key>\n"
            << "            <string>{" << p.width << "," << p.height << "}</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n"
        << "    <key>metadata</key>\n"
        << "    <dict>\n"
        << "        <key>format</key>\n"
        << "        <integer>2</integer>\n"
        << "        <key>realTextureFileName</key>\n"
        << "        <string>" << textureFileName << "</string>\n"
        << "        <key>size</key>\n"
        << "        <string>{" << texture_.width() << "," << texture_.height() << "}</string>\n"
        << "        <key>textureFileName</key>\n"
        << "        <string>" << textureFileName << "</string>\n"
        << "    </dict>\n"
        << "</dict>\n"
        << "</plist>\n";
    return out.str();
}

} // namespace assetgen
