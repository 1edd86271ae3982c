#pragma once

namespace eng {

// What a widget's touch handler is told. Every Began is closed by exactly one Ended (released
// on the widget) or Canceled (released elsewhere, or the touch was cancelled), with any number
// of Moved in between.
enum class TouchEventType { Began, Moved, Ended, Canceled };

} // namespace eng
