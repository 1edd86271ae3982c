#pragma once

// What the leaderboard buttons of the menu and of the results do: the button sound, then the
// leaderboards with both modes' best scores.
void pressLeaderboardButton();
