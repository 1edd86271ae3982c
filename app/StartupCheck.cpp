#include "app/StartupCheck.h"

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* kSheet = "elements.plist";
constexpr const char* kLayouts[] = {"login.ExportJson", "game.ExportJson"};

std::string problemWith(const std::string& file) {
    const std::string found = eng::FileUtils::getInstance().fullPathForFilename(file);
    return file + (found.empty() ? " is missing" : " is damaged (" + found + ")");
}

void addLine(eng::Node& parent, const std::string& text, int height, float y, float width) {
    auto texture = eng::renderTextTexture(text, height, {235, 235, 240, 255});
    if (!texture) {
        return;
    }
    auto line = eng::Sprite::createWithTexture(std::move(texture));
    const float lineWidth = line->getContentSize().width;
    if (lineWidth > width * 0.92f) {
        line->setScale(width * 0.92f / lineWidth);
    }
    line->setPosition({width * 0.5f, y});
    parent.addChild(std::move(line));
}

} // namespace

std::vector<std::string> unplayableAssets(bool sheetLoaded) {
    std::vector<std::string> problems;
    if (!sheetLoaded) {
        problems.push_back(problemWith(kSheet));
    }
    for (const char* layout : kLayouts) {
        if (!eng::LayoutReader::createFromFile(layout)) {
            problems.push_back(problemWith(layout));
        }
    }
    return problems;
}

eng::RefPtr<eng::Scene> startupErrorScene(const std::vector<std::string>& problems) {
    const eng::Director& director = eng::Director::getInstance();
    const eng::Size visible = director.getVisibleSize();
    const eng::Vec2 origin = director.getVisibleOrigin();
    auto scene = eng::Scene::create();
    auto page = eng::LayerColor::create({24, 26, 38, 255}, visible.width, visible.height);
    page->setPosition(origin);
    float y = visible.height * 0.62f;
    addLine(*page, "The game cannot start", 44, y, visible.width);
    y -= 80.0f;
    for (const std::string& problem : problems) {
        addLine(*page, problem, 26, y, visible.width);
        y -= 44.0f;
    }
    addLine(*page, "Installing the game again restores its files.", 26, y - 30.0f, visible.width);
    scene->addChild(std::move(page));
    return scene;
}
