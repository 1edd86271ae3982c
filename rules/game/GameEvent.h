#pragma once

#include <vector>

namespace rules {

// Something a game's timeline did, for a screen to show.
struct GameEvent {
    enum class Kind {
        // The game-over test ran: `fitsNowhere` says which waiting pieces to dim; `isGameOver`
        // that none fits and the game-over sequence follows in 1.0 s.
        Tested,
        // The game-over sequence starts: the saved game is discarded and the best score
        // offered, in one store write. `finalScore` is the game's score.
        GameOver,
        // The banner has left: time for the full-screen ad.
        ShowFullAd,
        // The game-over overlay opens.
        OpenOverlay,
    };

    Kind kind = Kind::Tested;
    std::vector<bool> fitsNowhere;
    bool isGameOver = false;
    int finalScore = 0;
};

} // namespace rules
