#pragma once

// Shared by the UI widget tests: a running scene on the manual clock, pictures registered by
// the test, and a recorder of what widget handlers hear.

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/ui/TouchEventType.h"
#include "engine/ui/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace eng::test {

class UiTest : public EngineTest {
protected:
    // A sprite-sheet frame of a plain picture, under `name`.
    static std::shared_ptr<SpriteFrame> registerFrame(const std::string& name, int width,
                                                      int height,
                                                      Color4B colour = {255, 255, 255, 255}) {
        auto frame = SpriteFrame::wholeTexture(makeTexture(width, height, colour, name));
        SpriteFrameCache::getInstance().addSpriteFrame(name, frame);
        return frame;
    }

    // Records every event the widget's handler is called with.
    void record(Widget& widget) {
        widget.addTouchEventListener([this](Widget* sender, TouchEventType type) {
            senders.push_back(sender);
            events.push_back(type);
        });
    }

    std::vector<TouchEventType> events;
    std::vector<Widget*> senders;
};

// The draws whose texture is `texture`.
inline std::vector<RecordingSink::Draw> drawsOf(const RecordingSink& sink, const Texture* texture) {
    std::vector<RecordingSink::Draw> found;
    for (const auto& draw : sink.draws) {
        if (draw.texture == texture) {
            found.push_back(draw);
        }
    }
    return found;
}

} // namespace eng::test
