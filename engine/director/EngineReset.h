#pragma once

namespace eng {

// Puts the engine's process-wide state back as a new process has it: the director goes (its
// scenes leave the stage, its renderer closes), and the texture, sprite-frame and animation
// caches and the opened fonts are emptied. Test fixtures start and end every test with it,
// so that no test sees what an earlier one loaded, whatever the order they run in. The
// replaceable services (ScopedOverride) are not touched: their owners put them back.
void resetEngine();

} // namespace eng
