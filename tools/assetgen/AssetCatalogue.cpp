/*
 * Builds two lists of named pictures: stand-alone image files and the frames of the sprite sheet.
 * Both functions paint as they go, calling the painters in turn and storing each finished canvas
 * beside its name. They share no state and need only the text renderer, which is handed on to the
 * painters that draw words or digits. A button is painted once but enters the list as a pair,
 * normal and pressed. The names are the link to whatever loads the pictures, so renaming an entry
 * here means renaming it there too.
 */
#include "AssetCatalogue.h"

#include "BlockPainter.h"
#include "BoardPainter.h"
#include "ButtonPainter.h"
#include "DigitPainter.h"
#include "EffectPainter.h"
#include "KeyListPainter.h"
#include "PanelPainter.h"
#include "Theme.h"

#include <string>

namespace assetgen::catalogue {

namespace {

// A button and its pressed picture, "<name>.png" and "<name>_pressed.png".
void addButton(std::vector<NamedPicture>& frames, const std::string& name, Canvas normal) {
    // The pressed picture is made first because the next line moves `normal` into the list, after
    // which its pixels can no longer be relied on.
    Canvas down = buttons::pressed(normal);
    frames.push_back({name + ".png", std::move(normal)});
    frames.push_back({name + "_pressed.png", std::move(down)});
}

} // namespace

// Each call paints all these pictures anew, so a caller that needs them twice does better to keep
// the list.
std::vector<NamedPicture> pictureFiles(const TextRenderer& fonts) {
    std::vector<NamedPicture> files;
    files.push_back({"dongri_youxi.png", board::frame()});
    files.push_back({"bottom_pannel.png", board::slotTray()});
    // True picks the tone for cells whose row + column is even: cell (1, 1) belongs to gridbg.png
    // and cell (0, 1) to gridbg2.png. Swapping the flags would swap the two tones on the board.
    files.push_back({"gridbg.png", board::tile(true)});
    files.push_back({"gridbg2.png", board::tile(false)});
    files.push_back({"blackmask.png", board::dimmingMask()});
    // These digits use the same 28 by 34 size and gain style as the plus sign that sheetFrames
    // adds as jiahao.png. Change both together, or sign and number no longer match.
    files.push_back({"jiahao_shuzi_28034.png", digits::atlas(fonts, 28, 34, digits::gainStyle())});
    files.push_back({"shuzi_28034.png", digits::atlas(fonts, 28, 34, digits::countStyle())});
    // The name repeats the two sizes passed to the atlas, 40 and 52 here and 26 and 32 below, so a
    // new size also calls for a new name.
    files.push_back({"digits_score_40x52.png", digits::atlas(fonts, 40, 52, digits::scoreStyle())});
    files.push_back({"digits_best_26x32.png", digits::atlas(fonts, 26, 32, digits::bestStyle())});
    // Dates of the leaderboard, "2026.12.25": from "." on.
    files.push_back({"digits_date_14x22.png",
                     digits::characters(fonts, "./0123456789", 14, 22, digits::dateStyle())});
    // The desktop's local leaderboard: too large for the sprite sheet.
    files.push_back({"panel_leaderboard.png",
                     panels::panel(fonts, 680, 940, panels::Tab{"LEADERBOARD", theme::kGold})});
    // The desktop's in-game key list, its words drawn in: too large for the sprite sheet.
    files.push_back({"panel_keys.png", keylist::panel(fonts)});
    return files;
}

std::vector<NamedPicture> sheetFrames(const TextRenderer& fonts) {
    using buttons::round;
    using buttons::wide;
    namespace t = theme;
    std::vector<NamedPicture> frames;

    // Blocks and their neutral variants.
    for (int i = 0; i < 9; ++i) {
        // Frame number and picture number are the same, both counted from 0. The number indexes
        // the colour table directly, so the loop must not run past the table; a tenth block would
        // also get the two-dot mark of number 8.
        frames.push_back({numberedName("s", i), blocks::colourBlock(i)});
    }
    for (int i = 1; i <= 6; ++i) {
        // These frames are numbered from 1 but the colours from 0: number 1 takes colour 0 and
        // number 6 takes colour 5. Colours 6 to 8 get no pastel variant.
        const Rgba pastel = lighten(t::kBlockColours[static_cast<std::size_t>(i - 1)], 0.35f);
        frames.push_back({numberedName("sprite", i), blocks::plainBlock(pastel, blocks::kCell)});
    }

    // Game screen.
    frames.push_back({"jiahao.png", digits::plusSign(28, 34, digits::gainStyle())});
    frames.push_back({"over_brovik.png", panels::gameOverBanner(fonts)});
    addButton(frames, "btn_header_pause", round(96, t::kSlate, Icon::Pause));
    addButton(frames, "btn_header_home", round(96, t::kSlate, Icon::Home));
    frames.push_back({"plate_score.png", panels::plate(fonts, 300, 90, false)});
    frames.push_back({"plate_best.png", panels::plate(fonts, 240, 64, true)});

    // Main menu.
    frames.push_back({"menu_title.png", panels::title(fonts)});
    // Passes no tab, unlike the pause and results panels, as the menu's title is a picture of its
    // own.
    frames.push_back({"panel_menu.png", panels::panel(fonts, 620, 560, std::nullopt)});
    addButton(frames, "btn_play_classic", wide(fonts, 400, 120, t::kGreen, "Classic", Icon::Grid));
    addButton(frames, "btn_play_bomb", wide(fonts, 400, 120, t::kOrange, "Bomb", Icon::Bomb));
    addButton(frames, "sound_brovik", round(110, t::kBlue, Icon::Speaker));
    // The colour passed for a crossed-out button has no effect, because `round` paints its body in
    // the muted tone instead. This frame and no_music_brovik therefore differ only in their icon.
    addButton(frames, "no_sound_brovik", round(110, t::kBlue, Icon::Speaker, true));
    addButton(frames, "music_brovik", round(110, t::kPurple, Icon::Note));
    addButton(frames, "no_music_brovik", round(110, t::kPurple, Icon::Note, true));
    addButton(frames, "btn_menu_leaderboard", round(110, t::kGold, Icon::Podium));
    addButton(frames, "btn_menu_rate", round(110, t::kRed, Icon::Star));

    // Pause overlay.
    frames.push_back(
        {"panel_pause.png", panels::panel(fonts, 560, 600, panels::Tab{"PAUSED", t::kPurple})});
    addButton(frames, "btn_wide_resume", wide(fonts, 400, 120, t::kGreen, "Resume", Icon::Play));
    addButton(frames, "btn_wide_restart",
              wide(fonts, 400, 120, t::kBlue, "Restart", Icon::Restart));
    addButton(frames, "btn_wide_home", wide(fonts, 400, 120, t::kSlate, "Home", Icon::Home));

    // Game-over overlay.
    frames.push_back(
        {"panel_over.png", panels::panel(fonts, 600, 680, panels::Tab{"RESULTS", t::kRed})});
    frames.push_back({"caption_score.png", panels::caption(fonts, 240, 48, "SCORE", false)});
    // Among the captions, true goes with the words about a best score, here and in
    // caption_new_best, and false with the others.
    frames.push_back({"caption_best.png", panels::caption(fonts, 240, 48, "BEST", true)});
    frames.push_back({"plate_result.png", panels::plate(fonts, 400, 96, false)});
    // Podium, Restart and Home appear on other buttons too, but these are painted afresh at 120
    // pixels, so their edges stay as sharp as those of the smaller ones.
    addButton(frames, "btn_round_leaderboard", round(120, t::kGold, Icon::Podium));
    addButton(frames, "btn_round_restart", round(120, t::kGreen, Icon::Restart));
    addButton(frames, "btn_round_home", round(120, t::kBlue, Icon::Home));

    // Why a game ended, with the game-over banner; which mode the game screen plays.
    frames.push_back(
        {"reason_no_room.png", panels::caption(fonts, 460, 48, "No room for a piece", false)});
    // Both reasons are 460 by 48, so either can be shown in the same place without moving
    // anything.
    frames.push_back(
        {"reason_bomb.png", panels::caption(fonts, 460, 48, "A bomb went off", false)});
    frames.push_back({"caption_new_best.png", panels::caption(fonts, 300, 48, "NEW BEST", true)});
    frames.push_back({"caption_classic.png", panels::caption(fonts, 240, 48, "CLASSIC", false)});
    frames.push_back({"caption_bomb.png", panels::caption(fonts, 240, 48, "BOMB", false)});

    // The desktop's local leaderboard.
    addButton(frames, "btn_wide_close", wide(fonts, 300, 100, t::kSlate, "Close"));

    // Confirmation dialog: quit mode and the rating prompt.
    frames.push_back({"quitgame.png", panels::dialog(fonts, 580, 400, panels::Tab{"QUIT", t::kRed},
                                                     "Quit the game?", false)});
    // With no icon the label is centred alone and gets a room of 220 - 60 = 160 pixels; longer
    // words are set in smaller type.
    addButton(frames, "quit_yes", wide(fonts, 220, 90, t::kRed, "Yes"));
    addButton(frames, "quit_no", wide(fonts, 220, 90, t::kGreen, "No"));
    frames.push_back(
        {"rate_panel.png", panels::dialog(fonts, 580, 400, panels::Tab{"RATE US", t::kGold},
                                          "Enjoying the game?", true)});
    addButton(frames, "btn_rate_yes", wide(fonts, 220, 90, t::kGold, "Rate"));
    addButton(frames, "btn_rate_no", wide(fonts, 220, 90, t::kSlate, "Later"));

    // Pieces for the animations.
    frames.push_back({"fx_flash.png", effects::flash()});
    // The effects take neither fonts nor a size: their dimensions are settled inside the painter
    // functions, not in this list.
    frames.push_back({"fx_spark.png", effects::spark()});
    frames.push_back({"fx_ring.png", effects::ring()});
    frames.push_back({"fx_shard.png", effects::shard()});
    frames.push_back({"fx_glow.png", effects::glow()});
    frames.push_back({"fx_explosion.png", effects::explosion()});
    frames.push_back({"fx_smoke.png", effects::smoke()});
    frames.push_back({"bomb_body.png", effects::bombBody()});
    frames.push_back({"bomb_fuse_spark.png", effects::fuseSpark()});
    frames.push_back({"bomb_warning_glow.png", effects::warningGlow()});
    return frames;
}

} // namespace assetgen::catalogue
