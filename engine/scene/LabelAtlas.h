#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct SpriteFrame;

// A line of text drawn from a character map: a picture of equal glyphs in rows, glyph number
// = character − first character, read left to right and top to bottom. The content size is
// (characters × glyph width) × glyph height; the anchor point starts at the middle.
// Characters outside the map leave a blank glyph; a missing map draws nothing but keeps the
// size.
class LabelAtlas : public Node {
public:
    // The map is a picture file, or else a sprite-sheet frame of that name.
    static RefPtr<LabelAtlas> create(const std::string& text, const std::string& charMapFile,
                                     int glyphWidth, int glyphHeight, char firstChar);
    LabelAtlas();

    // False if the map is missing (the label is set up all the same, without picture).
    bool initWithString(const std::string& text, const std::string& charMapFile, int glyphWidth,
                        int glyphHeight, char firstChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    int getGlyphWidth() const { return glyphWidth_; }
    int getGlyphHeight() const { return glyphHeight_; }

    void draw(DrawSink& sink, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

private:
    void rebuild();

    std::string text_;
    std::shared_ptr<SpriteFrame> map_;
    int glyphWidth_ = 0;
    int glyphHeight_ = 0;
    char firstChar_ = '0';

    // Glyph quads in node units, and the world-space copy made when drawing.
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vertex> worldVertices_;
};

} // namespace eng
