#include "LayoutCatalogue.h"

#include "KeyListPainter.h"
#include "WidgetJson.h"

namespace assetgen::layouts {

namespace {

using namespace widgets;

constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;

// The game header, above the board frame (its top edge at y 1059). The code moves "topleft"
// to x = 0, "topmiddle" to the middle and "topright" to the right edge and raises all three by
// the screen's vertical offset, so their children sit right of, round and left of them.
// Upper row: pause and home on the left, the best plate on the right; the score plate below
// in the middle, where the row leaves room for it.
constexpr float kHeaderRowY = 1216.0f;
constexpr float kScoreRowY = 1118.0f;
constexpr float kHeaderButtonPitch = 106.0f; // 96 wide buttons, 10 apart
constexpr float kHeaderButtonX = 60.0f;
constexpr float kBestPlateX = -136.0f;    // 240 wide, 16 from the right edge
constexpr float kBestDigitsShift = 29.0f; // the plate's crown and "BEST" take its left part

NamedDocument game() {
    Json root = container("root", 0, 0);
    Json& left = add(root, container("topleft", 0, kHeaderRowY));
    add(left, button("btnprev", kHeaderButtonX, 0, "btn_header_pause"));
    add(left, button("btnreplay", kHeaderButtonX + kHeaderButtonPitch, 0, "btn_header_home"));
    Json& middle = add(root, container("topmiddle", kDesignWidth * 0.5f, kScoreRowY));
    add(middle, image("scorePlate", 0, 0, "plate_score.png"));
    add(middle, number("curScore", 0, 1, kScoreDigits, "0"));
    Json& right = add(root, container("topright", kDesignWidth, kHeaderRowY));
    add(right, image("bestPlate", kBestPlateX, 0, "plate_best.png"));
    add(right, number("maxScore_dongri", kBestPlateX + kBestDigitsShift, 0, kBestDigits, "0"));
    return {"game.ExportJson", layoutFile(std::move(root))};
}

// The main menu. The code centres "top" and "middle" horizontally; the panel and the buttons
// inside "middle" are raised by the vertical offset of tall screens, the title is not, so the
// title's lower edge (41 transparent units in its picture) stays 60 above the raised panel.
constexpr float kTitleY = 1090.0f;
constexpr float kMenuPanelY = 560.0f;
constexpr float kClassicY = 718.0f;
constexpr float kBombY = 578.0f;
constexpr float kRoundRowY = 418.0f;
constexpr float kRoundPitch = 135.0f;
// Hidden by the code; kept clear of the panel in case it is ever shown.
constexpr float kRateY = 215.0f;

NamedDocument login() {
    Json root = container("root", 0, 0);
    Json& top = add(root, container("top", kDesignWidth * 0.5f, kTitleY));
    add(top, image("title", 0, 0, "menu_title.png"));
    Json& middle = add(root, container("middle", kDesignWidth * 0.5f, 0));
    add(middle, image("Image_4", 0, kMenuPanelY, "panel_menu.png"));
    add(middle, button("btnplay", 0, kClassicY, "btn_play_classic"));
    add(middle, button("btnplay_bomb", 0, kBombY, "btn_play_bomb"));
    add(middle, button("btnsound", -kRoundPitch, kRoundRowY, "sound_brovik"));
    add(middle, button("btnmusic", 0, kRoundRowY, "music_brovik"));
    add(middle, button("btnpaihang", kRoundPitch, kRoundRowY, "btn_menu_leaderboard"));
    Json& rate = add(middle, button("btnrate", 0, kRateY, "btn_menu_rate"));
    rate["visible"] = false;
    return {"login.ExportJson", layoutFile(std::move(root))};
}

// Overlay roots are panel-sized and centred; the code puts them at (W/2, 0.54 H) and pops
// them in from 0.8 to 1.0. Panel bodies run from 24 above the bottom to the tab (78 high,
// centred on the body's top edge, 34 below the picture's top).
constexpr float kOverlayY = kDesignHeight * 0.54f;

NamedDocument pause() {
    constexpr float w = 560.0f;
    constexpr float h = 600.0f;
    // Three wide buttons 140 apart, centred between the body's bottom and the tab.
    constexpr float centre = 276.0f;
    constexpr float pitch = 140.0f;
    Json root = centredPanel("root", kDesignWidth * 0.5f, kOverlayY, w, h);
    add(root, image("panel", w * 0.5f, h * 0.5f, "panel_pause.png"));
    add(root, button("btnplay", w * 0.5f, centre + pitch, "btn_wide_resume"));
    add(root, button("btnreplay", w * 0.5f, centre, "btn_wide_restart"));
    add(root, button("btnhome", w * 0.5f, centre - pitch, "btn_wide_home"));
    return {"pause.ExportJson", layoutFile(std::move(root))};
}

NamedDocument over() {
    constexpr float w = 600.0f;
    constexpr float h = 680.0f;
    constexpr float cx = w * 0.5f;
    // Caption over plate twice, then the round buttons, centred on the body below the tab.
    constexpr float scoreCaptionY = 530.0f;
    constexpr float scorePlateY = 456.0f;
    constexpr float bestCaptionY = 360.0f;
    constexpr float bestPlateY = 286.0f;
    constexpr float buttonsY = 136.0f;
    constexpr float buttonPitch = 150.0f;
    Json root = centredPanel("root", kDesignWidth * 0.5f, kOverlayY, w, h);
    add(root, image("panel", cx, h * 0.5f, "panel_over.png"));
    add(root, image("scoreCaption", cx, scoreCaptionY, "caption_score.png"));
    add(root, image("scorePlate", cx, scorePlateY, "plate_result.png"));
    add(root, number("curScore", cx, scorePlateY + 1, kScoreDigits, "0"));
    add(root, image("bestCaption", cx, bestCaptionY, "caption_best.png"));
    add(root, image("bestPlate", cx, bestPlateY, "plate_result.png"));
    Json& best = add(root, number("maxScore", cx, bestPlateY + 1, kBestDigits, "0"));
    // The gold best digits, drawn a size up to match the plate.
    best["scaleX"] = 1.4;
    best["scaleY"] = 1.4;
    add(root, button("btnplay", cx - buttonPitch, buttonsY, "btn_round_leaderboard"));
    add(root, button("btnreplay", cx, buttonsY, "btn_round_restart"));
    add(root, button("btnhome", cx + buttonPitch, buttonsY, "btn_round_home"));
    return {"over.ExportJson", layoutFile(std::move(root))};
}

// The desktop's local leaderboard: the classic table on the left, the bomb table on the right,
// a caption over each; the code fills in ten rows per table below the captions
// (LeaderboardLayer). The code places the root at (W/2, 0.5 H).
NamedDocument leaderboard() {
    constexpr float w = 680.0f;
    constexpr float h = 940.0f;
    constexpr float captionY = 800.0f;
    constexpr float columnX = 175.0f;
    constexpr float closeY = 110.0f;
    Json root = centredPanel("root", kDesignWidth * 0.5f, kDesignHeight * 0.5f, w, h);
    Json& panel = add(root, image("panel", w * 0.5f, h * 0.5f, "panel_leaderboard.png"));
    panel["textureKind"] = "file"; // too large for the sprite sheet
    add(root, image("classicCaption", columnX, captionY, "caption_classic.png"));
    add(root, image("bombCaption", w - columnX, captionY, "caption_bomb.png"));
    add(root, button("btnclose", w * 0.5f, closeY, "btn_wide_close"));
    return {"leaderboard.ExportJson", layoutFile(std::move(root))};
}

// The desktop's in-game key list: its picture holds the keys and their words; a close button
// under them. The code places the root at (W/2, 0.5 H).
NamedDocument keyList() {
    constexpr auto w = static_cast<float>(keylist::kWidth);
    constexpr auto h = static_cast<float>(keylist::kHeight);
    Json root = centredPanel("root", kDesignWidth * 0.5f, kDesignHeight * 0.5f, w, h);
    Json& panel = add(root, image("panel", w * 0.5f, h * 0.5f, "panel_keys.png"));
    panel["textureKind"] = "file"; // too large for the sprite sheet
    add(root, button("btnclose", w * 0.5f, keylist::kCloseFromBottom, "btn_wide_close"));
    return {"keys.ExportJson", layoutFile(std::move(root))};
}

// The dialog: the rating prompt's own pictures. Quit mode puts "quitgame.png", "quit_yes.png"
// and "quit_no.png" (the same sizes) into the same widgets. The code places the root at
// (W/2, 0.52 H) and pops it in from its own scale to 1.08.
NamedDocument commonSure() {
    constexpr float w = 580.0f;
    constexpr float h = 400.0f;
    constexpr float buttonsY = h * 0.5f - 105.0f;
    constexpr float buttonsApart = 125.0f;
    Json root = centredPanel("root", kDesignWidth * 0.5f, kDesignHeight * 0.52f, w, h);
    add(root, image("Image_1", w * 0.5f, h * 0.5f, "rate_panel.png"));
    add(root, button("btnyes", w * 0.5f - buttonsApart, buttonsY, "btn_rate_yes"));
    add(root, button("btnno", w * 0.5f + buttonsApart, buttonsY, "btn_rate_no"));
    return {"common_sure.ExportJson", layoutFile(std::move(root))};
}

} // namespace

std::vector<NamedDocument> all() {
    std::vector<NamedDocument> files;
    files.push_back(game());
    files.push_back(login());
    files.push_back(pause());
    files.push_back(over());
    files.push_back(commonSure());
    files.push_back(leaderboard());
    files.push_back(keyList());
    return files;
}

} // namespace assetgen::layouts
