#pragma once

namespace eng {

// The ALSA library writes its own complaints straight to stderr while SDL probes for a sound
// card (eight lines on a machine without one). This routes them into the program's log at
// debug level instead, so a machine without sound starts quietly and --verbose still shows
// them. Call before the audio subsystem starts; later calls do nothing. Without ALSA there is
// nothing to do.
void routeSoundLibraryMessages();

} // namespace eng
