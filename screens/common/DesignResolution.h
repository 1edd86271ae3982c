#pragma once

// Sets the design resolution 720 x 1280 for the frame of the running view: fitted to the
// width on screens taller than 1.8 times their width (the visible height grows), else fitted
// to the height (the visible width varies). Returns the visible height.
float applyDesignResolution();
