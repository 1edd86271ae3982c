#include "screens/common/Background.h"

#include "screens/common/DesignResolution.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kDesignHeight = 1280.0f;

// The background follows the visible area when the window is resized.
class ScreenBackground final : public eng::Sprite {
public:
    void onViewResized() override { fit(); }

    // Centred on the visible area. Taller than 1280 units: scaled uniformly by its height
    // over 1280; wider than the picture: stretched across.
    void fit() {
        const eng::Rect visible = visibleArea();
        setPosition(visible.origin.x + visible.size.width * 0.5f,
                    visible.origin.y + visible.size.height * 0.5f);
        setScale(visible.size.height > kDesignHeight ? visible.size.height / kDesignHeight : 1.0f);
        const float pictureWidth = getContentSize().width;
        if (pictureWidth > 0.0f && visible.size.width > pictureWidth) {
            setScaleX(visible.size.width / pictureWidth);
        }
    }
};

} // namespace

void addScreenBackground(eng::Node& parent) {
    auto background = eng::makeRef<ScreenBackground>();
    background->initWithFile("dongri_kaisjiem.jpg");
    background->fit();
    parent.addChild(std::move(background), 0);
}
