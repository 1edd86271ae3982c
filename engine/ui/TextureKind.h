#pragma once

namespace eng {

// Where a widget's picture comes from: a frame of a loaded sprite sheet (SpriteFrameCache) or
// a picture file found along the resource search paths (TextureCache).
enum class TextureKind { Frame, File };

} // namespace eng
