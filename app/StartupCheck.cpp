/*
 * Finds out whether the game's essential files load, and builds the page shown when they do not.
 * The check turns each failed load into one line of text, and the page stacks those lines between
 * a fixed heading and a fixed closing line. The sheet must have been tried beforehand, since only
 * its result is passed in, while the layouts are loaded here.
 */
#include "app/StartupCheck.h"

#include "app/StartupLines.h"

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* kSheet = "elements.plist";
constexpr const char* kLayouts[] = {"login.ExportJson", "game.ExportJson"};

// Called only after a load has failed, so a file that can still be found is reported as damaged.
std::string problemWith(const std::string& file) {
    const std::string found = eng::FileUtils::getInstance().fullPathForFilename(file);
    return file + (found.empty() ? " is missing" : " is damaged (" + found + ")");
}

// A line of text drawn with the engine's font, or else from `picture` (when one is given and
// found), so that the fixed lines are read even where no font can be opened.
void addLine(eng::Node& parent, const std::string& text, int height, float y, float width,
             const char* picture = nullptr) {
    auto texture = eng::renderTextTexture(text, height, {235, 235, 240, 255});
    float scale = 1.0f;
    if (!texture && picture != nullptr &&
        !eng::FileUtils::getInstance().fullPathForFilename(picture).empty()) {
        texture = eng::TextureCache::getInstance().addImage(picture);
        scale = 1.0f / kStartupPictureScale;
    }
    // With neither font nor picture the line is left out; problem lines have no picture, so their
    // rows stay blank.
    if (!texture) {
        return;
    }
    auto line = eng::Sprite::createWithTexture(std::move(texture));
    const float lineWidth = line->getContentSize().width * scale;
    // Shrinks a long line to 92% of the width and never enlarges a short one. At width 720 the
    // limit is 662.4: a picture 1600 wide at scale 0.5 takes 800, so its scale drops to 0.414.
    if (lineWidth > width * 0.92f) {
        scale *= width * 0.92f / lineWidth;
    }
    line->setScale(scale);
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
        // The layout is built just to see whether it loads; the result is not kept.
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
    addLine(*page, kCannotStartText, 44, y, visible.width, kCannotStartPicture);
    y -= 80.0f;
    for (const std::string& problem : problems) {
        addLine(*page, problem, 26, y, visible.width);
        y -= 44.0f;
    }
    // At height 1280 the heading sits at 793.6 and the problems start at 713.6; after two of them
    // this line lands at 595.6.
    addLine(*page, kReinstallText, 26, y - 30.0f, visible.width, kReinstallPicture);
    scene->addChild(std::move(page));
    return scene;
}
