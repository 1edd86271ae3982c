#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Size.h"

// Sets the design resolution 720 x 1280 for the frame of the running view: fitted to the
// width on screens taller than 1.8 times their width (the visible height grows), else fitted
// to the height (the visible width varies). Returns the visible height. Called again when the
// window is resized: the view keeps the visible area's centre, so the design area stays
// centred and what is laid out stays in place.
float applyDesignResolution();

// The area the screens lay themselves out in, from the design origin: twice the visible
// area's centre. It is the visible size until the window is resized and stays what it was
// afterwards, so screens made later line up with those made before.
eng::Size layoutArea();

// The part of the design space on screen now (the visible origin and size).
eng::Rect visibleArea();
