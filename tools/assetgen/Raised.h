#pragma once

#include "Canvas.h"
#include "Rgba.h"
#include "Sdf.h"

namespace assetgen {

// The look of a raised, candy-like body: buttons, title tabs, letter blocks.
struct RaisedStyle {
    float depth = 6.0f; // how far the darker lip shows below the face
    int shadowDy = 5;   // drop shadow offset
    float shadowBlur = 8.0f;
    float shadowAlpha = 0.45f;
    float gloss = 0.30f; // strength of the highlight on the upper half
};

// Draws a raised body whose face has the outline `face`: a soft drop shadow, a darker lip
// showing below the face, a top-lit gradient face, a bright top edge and a gloss.
void drawRaised(Canvas& canvas, const Sdf& face, Rgba base, const RaisedStyle& style = {});

// The vertical gradient of a raised face of `base` between rows `top` and `bottom`.
Paint raisedFacePaint(Rgba base, float top, float bottom);

} // namespace assetgen
