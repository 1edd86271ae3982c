#pragma once

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RendererSink.h"

#include <gtest/gtest.h>

// The director's frame as the scene draws it node by node, into a picture of its own of this
// size, so that the window keeps what the composer left there: what the composed frame must
// show.
inline eng::Image drawnNodeByNode(int width, int height) {
    eng::Director& director = eng::Director::getInstance();
    eng::Renderer& renderer = *director.getRenderer();
    auto target = eng::RenderTarget::create(renderer, width, height);
    EXPECT_NE(target, nullptr);
    if (!target) {
        return {};
    }
    target->begin(director.getClearColor());
    renderer.setDesignToPixels(director.getView()->designToPixels());
    eng::RendererSink sink(renderer);
    director.drawScene(sink);
    const auto image = target->image();
    target->end();
    return image ? *image : eng::Image{};
}
