// What the page tells the browser test (tests/web): the screen, the score and the board, and
// what the save notice says, and where on the canvas a player would press: the menu's buttons, the
// waiting pieces and the point that drops a piece on a cell. In the page as
// Module.ccall("brovik_probe", ...).
#include "screens/game/BrovikBombGameLayer.h"
#include "screens/game/GameScreen.h"
#include "screens/menu/BrovikMainMenuLayer.h"
#include "screens/sprites/BrovikGameElement.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"
#include "services/manager/SaveNotice.h"

#include "engine/app/UserSettings.h"
#include "engine/director/Director.h"
#include "engine/director/OnStage.h"
#include "engine/director/View.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetLookup.h"

#include <nlohmann/json.hpp>

#include <emscripten.h>
#include <string>

namespace {

// A design point as a canvas pixel (y down), as a mouse or finger would press it.
nlohmann::json onCanvas(eng::Vec2 design) {
    const eng::View* view = eng::Director::getInstance().getView();
    const eng::Vec2 pixel = view != nullptr ? view->designToPixels().apply(design) : design;
    return nlohmann::json::array({pixel.x, pixel.y});
}

nlohmann::json menuButtons(BrovikMainMenuLayer& menu) {
    nlohmann::json buttons = nlohmann::json::object();
    for (const char* name : {"btnplay", "btnplay_bomb"}) {
        if (auto* button = eng::seekWidgetByName<eng::Button>(&menu, name)) {
            const eng::Size size = button->getContentSize();
            buttons[name] =
                onCanvas(button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
        }
    }
    return buttons;
}

nlohmann::json gameFields(GameScreen& screen, int row, int col) {
    nlohmann::json fields;
    fields["score"] = screen.getScore();
    auto board = nlohmann::json::array();
    for (int i = 0; i < 64; ++i) {
        const BrovikGameElement* cell = screen.getElement(i / 8, i % 8);
        board.push_back(cell == nullptr || !cell->isFilled ? -1 : cell->myColor);
    }
    fields["board"] = board;
    // For each waiting piece: where to press it, and where to let go so that its anchor block
    // lands on (row, col). The page is driven with the mouse.
    auto pieces = nlohmann::json::array();
    int slot = 0;
    for (BrovikPendingNode* piece : screen.getPendingNodes()) {
        const eng::Vec2 anchor =
            piece->anchorElement != nullptr ? piece->anchorElement->getPosition() : eng::Vec2{};
        const eng::Vec2 drop = screen.getPointByRowCol(row, col) - piece->getMouseOffset() - anchor;
        pieces.push_back(
            {{"press", onCanvas(screen.getSlotCentre(slot))}, {"release", onCanvas(drop)}});
        ++slot;
    }
    fields["pieces"] = pieces;
    fields["over"] = screen.getIsGameOver();
    return fields;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* brovik_probe(int row, int col) {
    static std::string text;
    nlohmann::json state;
    state["screen"] = "";
    if (GameScreen* screen = eng::firstOnStage<GameScreen>()) {
        state = gameFields(*screen, row, col);
        state["screen"] = eng::firstOnStage<BrovikBombGameLayer>() != nullptr ? "bomb" : "classic";
    } else if (BrovikMainMenuLayer* menu = eng::firstOnStage<BrovikMainMenuLayer>()) {
        state["screen"] = "menu";
        state["buttons"] = menuButtons(*menu);
    }
    // What the save notice along the bottom says ("" while saving works).
    state["notice"] = saveNoticeText(eng::UserSettings::get());
    text = state.dump();
    return text.c_str();
}
