#pragma once

namespace eng {

// A lost window system is a normal way for the game to end. On X11, once the connection to
// the server breaks (the server quits, the session ends, a remote display drops), the saved
// data is flushed, one line on stderr says so and the process ends at once with status 1.
// Xlib's own handler would call exit(), whose static destructors talk to the dead server and
// never return. Call once the window is open; does nothing on other video drivers.
void watchDisplayConnection();

} // namespace eng
