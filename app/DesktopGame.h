#pragma once

// Turns on what the desktop game has and the phone's does not, before the launch: the hint
// key (H), keyboard play, the mouse's small lift, the local leaderboards behind the
// leaderboard buttons, and no rating prompt. `brovik play` and `brovik replay` call it, so a
// replay plays as the desktop game does.
void enableDesktopGame();
