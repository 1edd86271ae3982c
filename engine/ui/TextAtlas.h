#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng {

class LabelAtlas;

// A number label in a layout, drawn from a character map (see LabelAtlas): glyphs of
// `itemWidth` × `itemHeight` in the map picture, the first being `startChar`. Its size is the
// text's, (characters × itemWidth) × itemHeight; anchored at its middle.
class TextAtlas : public Widget {
public:
    static RefPtr<TextAtlas> create();
    static RefPtr<TextAtlas> create(const std::string& text, const std::string& charMapFile,
                                    int itemWidth, int itemHeight, char startChar);
    TextAtlas();
    ~TextAtlas() override;

    // The map is a picture file, or else a sprite-sheet frame of that name. False if it is
    // neither (the text keeps its size but shows nothing).
    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                     int itemHeight, char startChar);

    void setString(const std::string& text);
    const std::string& getString() const;

    void setColor(Color3B color) override;

    void draw(DrawSink& sink, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

protected:
    void layoutParts() override;

private:
    RefPtr<LabelAtlas> label_;
};

} // namespace eng
