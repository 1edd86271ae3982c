#include "services/manager/SaveNotice.h"

#include "engine/app/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/render/TextTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

#include <algorithm>

namespace {

constexpr float kStripHeight = 44.0f;
constexpr int kTextHeight = 24;
constexpr float kMargin = 12.0f;

} // namespace

std::string saveNoticeText(const eng::SettingsStore& store) {
    if (!store.health().saving()) {
        return "Progress is not being saved: " +
               std::string(eng::describeProblem(store.health().problem));
    }
    if (store.recoveredFromDamage()) {
        return "The save file was damaged: it is kept as " +
               store.setAsidePath().filename().string() + " and a new one was started";
    }
    return "";
}

eng::RefPtr<SaveNotice> SaveNotice::create() {
    auto notice = eng::makeRef<SaveNotice>();
    notice->setVisible(false);
    return notice;
}

void SaveNotice::refresh() {
    const std::string text = saveNoticeText(eng::UserSettings::get());
    if (text == shown_) {
        return;
    }
    shown_ = text;
    removeAllChildren();
    strip_ = nullptr;
    label_ = nullptr;
    setVisible(!shown_.empty());
    if (shown_.empty()) {
        return;
    }
    const eng::Director& director = eng::Director::getInstance();
    const eng::Size visible = director.getVisibleSize();
    const eng::Vec2 origin = director.getVisibleOrigin();
    strip_ = eng::LayerColor::create({0, 0, 0, 170}, visible.width, kStripHeight);
    strip_->setPosition(origin); // the bottom edge, where no screen has buttons
    addChild(strip_);
    if (auto texture = eng::renderTextTexture(shown_, kTextHeight, {255, 236, 160, 255})) {
        label_ = eng::Sprite::createWithTexture(std::move(texture));
        const float width = label_->getContentSize().width;
        const float room = visible.width - 2.0f * kMargin;
        if (width > room && width > 0.0f) {
            label_->setScale(room / width);
        }
        label_->setPosition({visible.width * 0.5f, kStripHeight * 0.5f});
        strip_->addChild(label_);
    }
}

void SaveNotice::visit(eng::DrawSink& sink, const eng::AffineTransform& parentToWorld,
                       std::uint8_t parentOpacity) {
    refresh();
    eng::Node::visit(sink, parentToWorld, parentOpacity);
}
