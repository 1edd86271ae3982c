/*
 * Shows a strip along the bottom edge while the settings store cannot save, or after it has
 * replaced a damaged file. Each visit calls refresh, which asks the store for its message and
 * rebuilds the strip only when that text has changed. The message is shown as a ready picture or
 * as rendered text, each standing in for the other when it is not available.
 */
#include "services/manager/SaveNotice.h"

#include "services/manager/SaveNoticeMessages.h"

#include "engine/app/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"

namespace {

constexpr float kStripHeight = 44.0f;
constexpr int kTextHeight = 24;
constexpr eng::Color4B kTextColour{255, 236, 160, 255};
constexpr float kMargin = 12.0f;

std::shared_ptr<eng::Texture> pictureNamed(const std::string& name) {
    // Looks the file up before loading, so a missing picture gives null and the caller can fall
    // back to text.
    if (name.empty() || eng::FileUtils::getInstance().fullPathForFilename(name).empty()) {
        return nullptr;
    }
    return eng::TextureCache::getInstance().addImage(name);
}

} // namespace

std::string saveNoticeText(const eng::SettingsStore& store) {
    // Failing to save comes before an earlier recovery: when both hold, only the saving problem is
    // told.
    if (!store.health().saving()) {
        return notSavingText(store.health().problem);
    }
    if (store.recoveredFromDamage()) {
        return "The save file was damaged: it is kept as " +
               store.setAsidePath().filename().string() + " and a new one was started";
    }
    return "";
}

std::string saveNoticePicture(const eng::SettingsStore& store) {
    // Tests the cases in the same order as saveNoticeText, so that picture and text tell the same
    // thing.
    if (!store.health().saving()) {
        return notSavingPicture(store.health().problem);
    }
    return store.recoveredFromDamage() ? kDamagedKeptPicture : "";
}

eng::RefPtr<SaveNotice> SaveNotice::create(TextRenderer renderText) {
    auto notice = eng::makeRef<SaveNotice>();
    notice->renderText_ = renderText ? std::move(renderText) : eng::renderTextTexture;
    notice->setVisible(false);
    return notice;
}

void SaveNotice::refresh() {
    const eng::SettingsStore& store = eng::UserSettings::get();
    const std::string text = saveNoticeText(store);
    // The text is the key for changes. This return keeps the call on each visit cheap, since
    // nothing is rendered or rebuilt while the message stays the same.
    if (text == shown_) {
        return;
    }
    shown_ = text;
    removeAllChildren();
    // Both name children that have just been removed, so they are cleared before any of the
    // returns below.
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

    // The picture says all unless the text names the file (a damaged file set aside): then it
    // is only the fallback.
    const std::string picture = saveNoticePicture(store);
    const bool pictureSaysAll = !store.health().saving();
    std::shared_ptr<eng::Texture> texture = pictureSaysAll ? pictureNamed(picture) : nullptr;
    // Remembered for the scale below: pictures are divided by kNoticePictureScale, rendered text
    // is used at its own size.
    bool isPicture = texture != nullptr;
    if (!texture) {
        texture = renderText_(shown_, kTextHeight, kTextColour);
    }
    if (!texture && !pictureSaysAll) {
        texture = pictureNamed(picture);
        isPicture = texture != nullptr;
    }
    // With neither picture nor text the dark strip stays up without a label.
    if (!texture) {
        return;
    }
    label_ = eng::Sprite::createWithTexture(std::move(texture));
    float scale = isPicture ? 1.0f / kNoticePictureScale : 1.0f;
    const float width = label_->getContentSize().width * scale;
    const float room = visible.width - 2.0f * kMargin;
    // Shrinks a label that is too wide and never enlarges one. A visible width of 720 leaves room
    // for 696, so a label 870 wide is scaled by 0.8.
    if (room > 0.0f && width > room) {
        scale *= room / width;
    }
    label_->setScale(scale);
    label_->setPosition({visible.width * 0.5f, kStripHeight * 0.5f});
    strip_->addChild(label_);
}

void SaveNotice::visit(eng::DrawSink& sink, const eng::AffineTransform& parentToWorld,
                       std::uint8_t parentOpacity) {
    // Has to come before the base visit, so that the children are already rebuilt when they are
    // drawn and the list does not change during the walk.
    refresh();
    eng::Node::visit(sink, parentToWorld, parentOpacity);
}
