#pragma once

namespace rules {

// The two ways to play: the classic game, and the bomb game with its countdowns.
enum class GameMode { Classic, Bomb };

} // namespace rules
