// What the desktop hooks into its window system and sound library has nothing to do in a
// browser: the page has no X11 connection to lose and no ALSA to quieten.
#include "engine/app/DisplayWatch.h"
#include "engine/sound/SoundLibraryMessages.h"

namespace eng {

void watchDisplayConnection() {}

void routeSoundLibraryMessages() {}

} // namespace eng
