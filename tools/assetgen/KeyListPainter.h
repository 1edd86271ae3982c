#pragma once

#include "Canvas.h"

namespace assetgen {

class TextRenderer;

// The desktop's in-game key list: a panel with a "KEYS" tab and one row per key group, its
// keys drawn as key caps on the left and what they do on the right. The lower part is left
// for a close button.
namespace keylist {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 800;
// Where the close button's centre goes, from the panel's bottom edge.
inline constexpr float kCloseFromBottom = 110.0f;

Canvas panel(const TextRenderer& fonts);

} // namespace keylist

} // namespace assetgen
