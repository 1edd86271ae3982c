#include "screens/common/Background.h"

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

void addScreenBackground(eng::Node& parent) {
    const eng::Director& director = eng::Director::getInstance();
    const eng::Size visible = director.getVisibleSize();
    const eng::Vec2 origin = director.getVisibleOrigin();
    auto background = eng::Sprite::create("dongri_kaisjiem.jpg");
    background->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    if (visible.height > 1280.0f) {
        background->setScale(visible.height / 1280.0f);
    }
    const float pictureWidth = background->getContentSize().width;
    if (pictureWidth > 0.0f && visible.width > pictureWidth) {
        background->setScaleX(visible.width / pictureWidth);
    }
    parent.addChild(std::move(background), 0);
}
