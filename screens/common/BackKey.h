#pragma once

#include "engine/input/KeyCode.h"

// The keys that mean "back": the phone's back key (reported as Escape), and on the desktop
// also Backspace and Return.
inline bool isBackKey(eng::KeyCode key) {
    return key == eng::KeyCode::Escape || key == eng::KeyCode::Backspace ||
           key == eng::KeyCode::Return;
}
