#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/DrawState.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

#include <array>
#include <memory>
#include <string>

namespace eng {

class Texture;
struct SpriteFrame;

// A node showing one picture: a whole picture file or a frame of a sprite sheet. Its content
// size is the frame's untrimmed size; trimmed and rotated frames are placed and turned back
// as the sheet describes. The anchor point starts at the middle.
//
// A missing picture or frame leaves the sprite empty: it draws nothing and never fails.
class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    // Through the texture cache (resource search paths).
    static RefPtr<Sprite> create(const std::string& fileName);
    // Through the sprite-frame cache.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static RefPtr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    static RefPtr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

    Sprite();

    // Each shows the new picture and takes its size; false, with an empty sprite of size
    // zero, if the picture is missing.
    bool initWithFile(const std::string& fileName);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithTexture(std::shared_ptr<Texture> texture);

    // Shows another frame and takes its size. A null frame empties the sprite, keeping its
    // size.
    void setSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // False, and an empty sprite keeping its size, if the cache has no such frame.
    bool setSpriteFrame(const std::string& frameName);

    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return frame_; }

    // Alpha blending by default; additive for glows.
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    Texture* getTexture() const;

    void draw(DrawSink& sink, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

private:
    void buildQuad();

    std::shared_ptr<SpriteFrame> frame_;
    // Corners in node units with their texture coordinates; colour is set when drawing.
    std::array<Vertex, 4> quad_{};
    BlendMode blend_ = BlendMode::Alpha;
};

} // namespace eng
