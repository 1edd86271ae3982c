/*
 * Loads layout text, has it parsed into descriptions and builds a live widget tree from them. The
 * file and string entries share parseAndBuild, which logs the parser's warnings and returns null
 * when there is no layout, while build starts from a finished LayoutDesc. buildWidget works from
 * the root down, creating a widget by its kind, setting the common properties and attaching each
 * child once that child's own subtree is complete.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParser.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"

#include <SDL.h>

namespace eng {

namespace {

// Sets only what depends on the kind; buildWidget does the rest. The background opacity counts
// only together with a colour.
RefPtr<Widget> makeWidget(const WidgetDesc& desc) {
    switch (desc.kind) {
    case WidgetKind::Widget:
        return Widget::create();
    case WidgetKind::Layout: {
        auto layout = Layout::create();
        if (desc.backgroundColor) {
            layout->setBackgroundColor(*desc.backgroundColor, desc.backgroundOpacity);
        }
        layout->setBackgroundImage(desc.texture, desc.textureKind);
        return layout;
    }
    case WidgetKind::Button: {
        auto button = Button::create();
        // Chosen before the pictures are loaded, so that any layout the loading causes already
        // follows the right rule. A size in the description switches following off.
        button->setSizeFollowsContent(!desc.size);
        button->loadTextures(desc.normal, desc.pressed, desc.disabled, desc.textureKind);
        return button;
    }
    case WidgetKind::ImageView: {
        auto image = ImageView::create();
        image->setSizeFollowsContent(!desc.size);
        image->loadTexture(desc.texture, desc.textureKind);
        return image;
    }
    case WidgetKind::TextAtlas:
        return TextAtlas::create(desc.text, desc.charMap, desc.itemWidth, desc.itemHeight,
                                 desc.startChar);
    }
    return Widget::create();
}

RefPtr<Widget> buildWidget(const WidgetDesc& desc) {
    RefPtr<Widget> widget = makeWidget(desc);
    widget->setName(desc.name);
    if (desc.size) {
        // Has no lasting effect on a TextAtlas, whose layoutParts puts the size of the text back
        // at once.
        widget->setContentSize(*desc.size);
    }
    widget->setAnchorPoint(desc.anchor);
    widget->setPosition(desc.position);
    widget->setScale(desc.scaleX, desc.scaleY);
    widget->setRotation(desc.rotation);
    widget->setVisible(desc.visible);
    widget->setOpacity(desc.opacity);
    widget->setTag(desc.tag);
    widget->setLocalZOrder(desc.zOrder);
    widget->setTouchEnabled(desc.touchEnabled.value_or(desc.kind == WidgetKind::Button));
    widget->setEnabled(desc.enabled);
    for (const WidgetDesc& child : desc.children) {
        RefPtr<Widget> built = buildWidget(child);
        // Read before the call because the order in which arguments are evaluated is unspecified,
        // and `built` may already be moved from when the other argument is computed.
        const int z = built->getLocalZOrder();
        widget->addChild(std::move(built), z);
    }
    return widget;
}

RefPtr<Widget> parseAndBuild(std::string_view text, const std::string& source) {
    LayoutParseResult result = parseLayout(text);
    for (const std::string& warning : result.warnings) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "layout %s: %s", source.c_str(), warning.c_str());
    }
    if (!result.layout) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "layout %s not read: %s", source.c_str(),
                    result.error.c_str());
        return nullptr;
    }
    return LayoutReader::build(*result.layout);
}

} // namespace

RefPtr<Widget> LayoutReader::createFromFile(const std::string& fileName) {
    const std::optional<std::string> text = FileUtils::getInstance().getStringFromFile(fileName);
    if (!text) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "layout %s not found", fileName.c_str());
        return nullptr;
    }
    return parseAndBuild(*text, fileName);
}

RefPtr<Widget> LayoutReader::createFromString(std::string_view text) {
    return parseAndBuild(text, "(text)");
}

RefPtr<Widget> LayoutReader::build(const LayoutDesc& layout) {
    return buildWidget(layout.root);
}

} // namespace eng
