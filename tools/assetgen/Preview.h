#pragma once

#include "Canvas.h"
#include "NamedPicture.h"

#include <map>
#include <string>
#include <vector>

namespace assetgen {

// Mock-ups of the game's screens built from the generated pictures, laid out with the game's
// geometry, so that the pictures can be judged together before any screen code exists.
class Preview {
public:
    explicit Preview(const std::vector<NamedPicture>& pictures);

    // The classic board with blocks of all nine colours, a preview, a bomb, a gain and the
    // three waiting pieces, on a screen `visibleHeight` design units high (1280 or 1440).
    Canvas gameScreen(int visibleHeight) const;
    Canvas menuScreen() const;
    Canvas pauseScreen() const;
    Canvas gameOverScreen() const;
    Canvas quitDialog() const;
    Canvas rateDialog() const;
    // The nine blocks on board tiles at full size and at the slot scale 0.48.
    Canvas blockChart() const;

private:
    const Canvas& picture(const std::string& name) const;

    std::map<std::string, const Canvas*> pictures_;
};

} // namespace assetgen
