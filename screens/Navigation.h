#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

class GameScreen;

// Moves between screens. Every change builds a new scene and cross-fades to it in 0.36 s.
namespace navigation {

constexpr float kSceneFade = 0.36f;

// A new scene holding a new main menu (at z-order 0, tag 50).
eng::RefPtr<eng::Scene> mainMenuScene();
// Cross-fades to a new main menu.
void toMainMenu();
// Cross-fades to a new classic or bomb game screen.
void toClassicGame();
void toBombGame();
// The pause overlay over a game screen.
void openPauseOverlay(GameScreen& screen);
// The game-over overlay over a game screen, at the end of the game-over sequence.
void openGameOverOverlay(GameScreen& screen);
// The desktop's local leaderboards over the menu or the results, whichever is showing; on the
// results the place the game just took shines.
void openLeaderboard();

} // namespace navigation
