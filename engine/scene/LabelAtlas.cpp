/*
 * Lays a string out as one textured quad per glyph and draws them all in a single call. Setting up
 * the label or changing its text rebuilds the quads in node units; drawing only moves them to
 * world space and colours them. Movement, colour and opacity therefore need no rebuild.
 */
#include "engine/scene/LabelAtlas.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawSink.h"

#include <algorithm>

namespace eng {

RefPtr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                                      int glyphWidth, int glyphHeight, char firstChar) {
    auto label = makeRef<LabelAtlas>();
    label->initWithString(text, charMapFile, glyphWidth, glyphHeight, firstChar);
    return label;
}

LabelAtlas::LabelAtlas() {
    setAnchorPoint({0.5f, 0.5f});
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile,
                                int glyphWidth, int glyphHeight, char firstChar) {
    map_ = SpriteFrame::wholeTexture(TextureCache::getInstance().addImage(charMapFile));
    if (!map_) {
        map_ = SpriteFrameCache::getInstance().getSpriteFrameByName(charMapFile);
        if (map_ && map_->rotated) {
            map_.reset(); // glyph rows of a turned frame are not worth the trouble
        }
    }
    // A negative size becomes 0, for which rebuild() makes no quads.
    glyphWidth_ = std::max(0, glyphWidth);
    glyphHeight_ = std::max(0, glyphHeight);
    firstChar_ = firstChar;
    // Set directly, because setString would skip the rebuild for an equal text even though the map
    // or glyph size may have changed.
    text_ = text;
    rebuild();
    return map_ != nullptr;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    rebuild();
}

void LabelAtlas::rebuild() {
    const auto gw = static_cast<float>(glyphWidth_);
    const auto gh = static_cast<float>(glyphHeight_);
    // Set before the early return, so a label without a map keeps its size. Length is counted in
    // bytes: a character of two bytes in UTF-8 takes two cells.
    setContentSize({gw * static_cast<float>(text_.size()), gh});
    vertices_.clear();
    indices_.clear();
    if (!map_ || !map_->texture || glyphWidth_ == 0 || glyphHeight_ == 0) {
        return;
    }
    const Rect region = map_->rect;
    // Only whole glyphs count: a region 165 wide with glyphs 16 wide has 10 columns.
    const int columns = static_cast<int>(region.size.width) / glyphWidth_;
    const int rows = static_cast<int>(region.size.height) / glyphHeight_;
    // Coordinates are normalised by the whole texture, not the region, which may be a small part
    // of a page. The minimum of 1 prevents division by zero.
    const auto tw = static_cast<float>(std::max(1, map_->texture->width()));
    const auto th = static_cast<float>(std::max(1, map_->texture->height()));
    const Color4B white;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // Unsigned, so that bytes above 127 do not turn negative where char is signed.
        const int glyph =
            static_cast<unsigned char>(text_[i]) - static_cast<unsigned char>(firstChar_);
        if (glyph < 0 || columns == 0 || glyph >= columns * rows) {
            // No quad is added, but x below follows i, so the gap stays.
            continue;
        }
        // For '7' in a map starting at '0', with 10 columns of 16 by 20 glyphs at (2, 2) in a 512
        // page, u runs from 114/512 to 130/512 and v from 2/512 to 22/512.
        const float u0 = (region.minX() + static_cast<float>(glyph % columns) * gw) / tw;
        const float v0 = (region.minY() + static_cast<float>(glyph / columns) * gh) / th;
        const float u1 = u0 + gw / tw;
        const float v1 = v0 + gh / th;
        const float x = static_cast<float>(i) * gw;
        const int base = static_cast<int>(vertices_.size());
        // Node y runs up and v runs down, so the bottom corners take v1.
        vertices_.push_back({{x, 0.0f}, white, {u0, v1}});
        vertices_.push_back({{x + gw, 0.0f}, white, {u1, v1}});
        vertices_.push_back({{x + gw, gh}, white, {u1, v0}});
        vertices_.push_back({{x, gh}, white, {u0, v0}});
        for (const int corner : {0, 1, 2, 0, 2, 3}) {
            indices_.push_back(base + corner);
        }
    }
}

void LabelAtlas::draw(DrawSink& sink, const AffineTransform& nodeToWorld,
                      std::uint8_t displayedOpacity) {
    // Quads exist only if rebuild() found a map with a texture, so map_ can be used below without
    // a test.
    if (vertices_.empty() || displayedOpacity == 0) {
        return;
    }
    const Color3B c = getColor();
    const Color4B colour(c.r, c.g, c.b, displayedOpacity);
    // A member rather than a local, so its memory is reused from frame to frame.
    worldVertices_.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        worldVertices_[i] = {nodeToWorld.apply(vertices_[i].position), colour,
                             vertices_[i].texCoord};
    }
    sink.drawTriangles(map_->texture.get(), worldVertices_, indices_);
}

} // namespace eng
