/*
 * Makes a LabelAtlas usable as a widget by holding it as a part that is placed and drawn by hand.
 * A change of text or map goes to the label first and then through layoutParts, which copies the
 * label's new size to the widget.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/scene/LabelAtlas.h"

namespace eng {

RefPtr<TextAtlas> TextAtlas::create() {
    return makeRef<TextAtlas>();
}

RefPtr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile,
                                    int itemWidth, int itemHeight, char startChar) {
    auto atlas = makeRef<TextAtlas>();
    atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    return atlas;
}

TextAtlas::TextAtlas() : label_(makeRef<LabelAtlas>()) {
    setAnchorPoint({0.5f, 0.5f});
}

TextAtlas::~TextAtlas() = default;

bool TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, char startChar) {
    const bool found = label_->initWithString(text, charMapFile, itemWidth, itemHeight, startChar);
    layoutParts();
    return found;
}

void TextAtlas::setString(const std::string& text) {
    label_->setString(text);
    layoutParts();
}

const std::string& TextAtlas::getString() const {
    return label_->getString();
}

void TextAtlas::setColor(Color3B color) {
    Widget::setColor(color);
    label_->setColor(color);
}

void TextAtlas::draw(DrawSink& sink, const AffineTransform& nodeToWorld,
                     std::uint8_t displayedOpacity) {
    drawPart(*label_, sink, nodeToWorld, displayedOpacity);
}

// Uses Node::setContentSize because Widget's version calls layoutParts again and would recurse
// without end. A label of 60 × 30 gives the widget that size and sits unscaled with its centre at
// (30, 15).
void TextAtlas::layoutParts() {
    // The text decides the size, whatever was set.
    Node::setContentSize(label_->getContentSize());
    placePart(*label_, false);
}

} // namespace eng
