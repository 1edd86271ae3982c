/*
 * Assembles named pictures into mock-ups of the game's screens and a chart of the blocks, so that
 * the artwork can be judged together. Screens are laid out in design units with y up, and Screen
 * turns these into picture coordinates with y down. Pictures are painted from back to front, and
 * overlays start from a finished screen, so a change to the game screen also shows in the pause,
 * game-over and rating previews. The positions are written out here and have to be kept in step
 * with the layouts they imitate.
 */
#include "Preview.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace assetgen {

namespace {

// The distance between neighbouring cell centres; half of it, 41, leads from a cell's centre to
// its corner.
constexpr float kPitch = 82.0f;

// A screen in design units (y up) drawn into a picture of the same size (y down).
class Screen {
public:
    // The width is fixed at 720, one pixel per design unit; only the height varies.
    explicit Screen(int height) : canvas(720, height) {}

    float h() const { return static_cast<float>(canvas.height()); }
    // How far the 1280-unit layout moves up to stay centred: 0 at height 1280, 100 at 1480.
    float offsetY() const { return (h() - 1280.0f) * 0.5f; }
    Vec image(Vec design) const { return Vec{design.x, h() - design.y}; }

    void place(const Canvas& picture, Vec designCentre, float scale = 1.0f, float opacity = 1.0f) {
        canvas.drawScaled(picture, image(designCentre), scale, opacity);
    }
    // A picture anchored at its lower-left corner, as the board draws block pictures.
    void placeCorner(const Canvas& picture, Vec designCorner, float opacity = 1.0f) {
        // Drawing works from centres, so half the size is added to the corner: an 82 x 82 picture
        // at corner (34, 100) is centred at (75, 141).
        place(picture,
              designCorner + Vec{static_cast<float>(picture.width()) * 0.5f,
                                 static_cast<float>(picture.height()) * 0.5f},
              1.0f, opacity);
    }
    // Digits from a character atlas; `anchorX` 0 = left edge at `at`, 0.5 = centred.
    void number(const Canvas& atlas, int cellWidth, const std::string& text, Vec at,
                float anchorX) {
        const auto cw = static_cast<float>(cellWidth);
        // Characters are of equal width, so "120" in cells of 28 is 84 wide, and anchor 0.5 starts
        // it 42 to the left of the given point.
        const float width = cw * static_cast<float>(text.size());
        float x = at.x - width * anchorX;
        for (char c : text) {
            // The atlas holds its digits in order from 0, so '3' with a cell width of 28 is cut
            // out from x = 84. The text may contain digits only, since other characters would give
            // a cell outside that range.
            const Canvas glyph = atlas.cropped((c - '0') * cellWidth, 0, cellWidth, atlas.height());
            place(glyph, Vec{x + cw * 0.5f, at.y}, 1.0f);
            x += cw;
        }
    }

    Canvas canvas;
};

// The background as the screens place it: centred, scaled up on screens taller than 1280.
void drawBackdrop(Screen& s, const Canvas& background) {
    // Enlarged but never shrunk: height 1480 gives 1.156, while a screen below 1280 crops the
    // picture.
    const float scale = s.h() > 1280.0f ? s.h() / 1280.0f : 1.0f;
    s.place(background, Vec{360.0f, s.h() * 0.5f}, scale);
}

// Row 0 is the top row, so y falls as the row grows. With no offset, row 0, column 0 is at (75,
// 1003.7) and row 7, column 7 at (649, 429.7).
Vec cellCentre(float offsetY, int row, int col) {
    return Vec{360.0f - 285.0f + kPitch * static_cast<float>(col),
               offsetY + 1003.7f - kPitch * static_cast<float>(row)};
}

} // namespace

// Keeps pointers to the canvases, not copies: the vector must outlive this object and must not be
// resized meanwhile. If a name occurs twice, the later picture is used.
Preview::Preview(const std::vector<NamedPicture>& pictures) {
    for (const NamedPicture& p : pictures) {
        pictures_[p.name] = &p.picture;
    }
}

const Canvas& Preview::picture(const std::string& name) const {
    const auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        std::fprintf(stderr, "preview: no picture %s\n", name.c_str());
        // A missing picture is reported and replaced by one pixel, so the rest of the screen can
        // still be previewed. It is static because a reference to it is returned.
        static const Canvas empty(1, 1);
        return empty;
    }
    return *it->second;
}

Canvas Preview::gameScreen(int visibleHeight) const {
    Screen s(visibleHeight);
    const float oy = s.offsetY();
    drawBackdrop(s, picture("dongri_kaisjiem.jpg"));
    s.place(picture("dongri_youxi.png"), Vec{360.0f, s.h() * 0.5f});
    // This is the lower edge of the centred 1280-unit layout, 100 units up on a screen of 1480,
    // not the lower edge of the screen.
    s.place(picture("bottom_pannel.png"), Vec{360.0f, s.h() * 0.5f - 640.0f});

    // A board in play: the bottom rows filled with all nine colours.
    const char* rows[8] = {"........", "........", "......3.", "..1...3.",
                           "0011.536", "22.44556", "7788.8.6", "70.12345"};
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const Vec centre = cellCentre(oy, r, c);
            // Cells whose row and column add up to an even number get the first picture, which
            // makes a chequerboard.
            s.place(picture((r + c) % 2 == 0 ? "gridbg.png" : "gridbg2.png"), centre);
            const char v = rows[r][c];
            if (v != '.') {
                // The digit in the table is the number in the file name, so '3' picks "s3.png"; a
                // dot leaves the cell empty.
                s.placeCorner(picture(numberedName("s", v - '0')), centre - Vec{41, 41});
            }
        }
    }
    // A piece hovering: its cells show the preview picture at opacity 160.
    for (int c = 1; c <= 3; ++c) {
        s.placeCorner(picture("s5.png"), cellCentre(oy, 1, c) - Vec{41, 41}, 160.0f / 255.0f);
    }
    // A bomb with its count.
    const Vec bomb = cellCentre(oy, 2, 1);
    s.place(picture("bomb_warning_glow.png"), bomb, 1.24f);
    s.place(picture("bomb_body.png"), bomb, 1.24f);
    s.number(picture("shuzi_28034.png"), 28, "3", bomb, 0.5f);

    // Floating gain "+120".
    const Vec gain = cellCentre(oy, 3, 4) + Vec{0, 60};
    const Canvas& plus = picture("jiahao.png");
    // The sign is treated as 28 wide at scale 1.1, so its centre lies 18.4 left of the point and
    // its right edge 3 left. The digits start 3 to the right, which leaves a gap of 6.
    s.place(plus, gain + Vec{-3.0f - 28.0f * 1.1f * 0.5f, 0}, 1.1f);
    s.number(picture("jiahao_shuzi_28034.png"), 28, "120", gain + Vec{3, 0}, 0.0f);

    // Waiting pieces at the slot scale: a bar of three, a 3 x 3 square, an L.
    struct Piece {
        int colour;
        std::vector<Vec> blocks; // local block centres at full size
        Vec origin;              // the piece's own offset from its slot centre
    };
    const std::vector<Piece> pieces = {
        {2, {{-82, 41}, {0, 41}, {82, 41}}, {0, 16.4f}},
        {8,
         {{-82, 123},
          {0, 123},
          {82, 123},
          {-82, 41},
          {0, 41},
          {82, 41},
          {-82, -41},
          {0, -41},
          {82, -41}},
         {0, 16.4f}},
        {5, {{0, 123}, {0, 41}, {0, -41}, {82, -41}}, {20.5f, 16.4f}},
    };
    for (int i = 0; i < 3; ++i) {
        const Vec slot{360.0f + static_cast<float>(i - 1) * 236.98f, oy + 230.4f};
        // The offset is subtracted at full size, while the block positions below are scaled by
        // 0.48 about this point. For the bar, 230.4 - 16.4 = 214, and its blocks are at 214 + 41 *
        // 0.48 = 233.68.
        const Vec home = slot - pieces[static_cast<std::size_t>(i)].origin;
        for (const Vec& b : pieces[static_cast<std::size_t>(i)].blocks) {
            s.place(picture(numberedName("s", pieces[static_cast<std::size_t>(i)].colour)),
                    home + b * 0.48f, 0.48f);
        }
    }

    // Score header.
    s.place(picture("btn_header_pause.png"), Vec{66, oy + 1170.0f});
    s.place(picture("btn_header_home.png"), Vec{720.0f - 66.0f, oy + 1170.0f});
    s.place(picture("plate_best.png"), Vec{360, oy + 1218.0f});
    // Numbers come after their plates, which would otherwise cover them. This one is centred 29
    // units right of the plate's centre.
    s.number(picture("digits_best_26x32.png"), 26, "5640", Vec{389, oy + 1218.0f}, 0.5f);
    s.place(picture("plate_score.png"), Vec{360, oy + 1128.0f});
    s.number(picture("digits_score_40x52.png"), 40, "1280", Vec{360, oy + 1128.0f}, 0.5f);
    return s.canvas;
}

Canvas Preview::menuScreen() const {
    // At this height the layout offset is 0, so the positions are used as they stand.
    Screen s(1280);
    drawBackdrop(s, picture("dongri_kaisjiem.jpg"));
    s.place(picture("menu_title.png"), Vec{360, 1040});
    s.place(picture("panel_menu.png"), Vec{360, 560});
    s.place(picture("btn_play_classic.png"), Vec{360, 730});
    s.place(picture("btn_play_bomb.png"), Vec{360, 590});
    s.place(picture("sound_brovik.png"), Vec{225, 430});
    s.place(picture("no_music_brovik.png"), Vec{360, 430});
    s.place(picture("btn_menu_leaderboard.png"), Vec{495, 430});
    return s.canvas;
}

Canvas Preview::pauseScreen() const {
    Canvas game = gameScreen(1280);
    Screen s(1280);
    s.canvas.draw(game, 0, 0);
    // The mask is enlarged tenfold, so its picture must be at least 72 x 128 to cover the screen.
    // It goes over the game and under the panel.
    s.place(picture("blackmask.png"), Vec{360, 640}, 10.0f);
    // The panel's parts are placed relative to its centre at y = 691.2. Since y points up, +130
    // puts the resume button above it, at 821.2.
    const Vec c{360, 1280 * 0.54f};
    s.place(picture("panel_pause.png"), c);
    s.place(picture("btn_wide_resume.png"), c + Vec{0, 130});
    // The pressed picture is used here, so that both button states are seen side by side.
    s.place(picture("btn_wide_restart_pressed.png"), c + Vec{0, -10});
    s.place(picture("btn_wide_home.png"), c + Vec{0, -150});
    return s.canvas;
}

Canvas Preview::gameOverScreen() const {
    Canvas game = gameScreen(1280);
    Screen s(1280);
    s.canvas.draw(game, 0, 0);
    s.place(picture("blackmask.png"), Vec{360, 640}, 10.0f);
    const Vec c{360, 1280 * 0.54f};
    s.place(picture("panel_over.png"), c);
    s.place(picture("caption_score.png"), c + Vec{0, 200});
    s.place(picture("plate_result.png"), c + Vec{0, 135});
    // Five digits of 40 make 200 units, so the number spans x = 260 to 460.
    s.number(picture("digits_score_40x52.png"), 40, "12480", c + Vec{0, 135}, 0.5f);
    s.place(picture("caption_best.png"), c + Vec{0, 50});
    s.place(picture("plate_result.png"), c + Vec{0, -15});
    s.number(picture("digits_score_40x52.png"), 40, "15360", c + Vec{0, -15}, 0.5f);
    s.place(picture("btn_round_leaderboard.png"), c + Vec{-150, -180});
    s.place(picture("btn_round_restart.png"), c + Vec{0, -180});
    s.place(picture("btn_round_home.png"), c + Vec{150, -180});
    // The banner is placed by screen height, at y = 1152, and does not move with the panel.
    s.place(picture("over_brovik.png"), Vec{360, 1280 * 0.9f});
    return s.canvas;
}

Canvas Preview::quitDialog() const {
    Canvas menu = menuScreen();
    Screen s(1280);
    s.canvas.draw(menu, 0, 0);
    s.place(picture("blackmask.png"), Vec{360, 640}, 10.0f);
    const Vec c{360, 1280 * 0.52f};
    // Panel and buttons share one scale, but the button offsets below are already screen distances
    // and are not multiplied by it. Changing the scale therefore means adjusting them too.
    s.place(picture("quitgame.png"), c, 1.08f);
    s.place(picture("quit_yes.png"), c + Vec{-125, -120}, 1.08f);
    s.place(picture("quit_no.png"), c + Vec{125, -120}, 1.08f);
    return s.canvas;
}

Canvas Preview::rateDialog() const {
    // The game-over screen already contains a mask, so with the one added here the game lies under
    // two and the result panel under one.
    Canvas over = gameOverScreen();
    Screen s(1280);
    s.canvas.draw(over, 0, 0);
    s.place(picture("blackmask.png"), Vec{360, 640}, 10.0f);
    const Vec c{360, 1280 * 0.52f};
    s.place(picture("rate_panel.png"), c, 1.08f);
    s.place(picture("btn_rate_yes.png"), c + Vec{-125, -120}, 1.08f);
    s.place(picture("btn_rate_no.png"), c + Vec{125, -120}, 1.08f);
    return s.canvas;
}

Canvas Preview::blockChart() const {
    // Nine columns of 90 and a margin of 20 make 830 pixels. This chart is drawn directly in
    // picture coordinates, so y points down here.
    Canvas chart(9 * 90 + 20, 250);
    chart.fill(Mask(chart.width(), chart.height(), 1.0f), Rgba::hex(0x0E1330));
    for (int i = 0; i < 9; ++i) {
        // The column's left edge plus half a block: the centres run from x = 61 to 781.
        const float x = 20.0f + static_cast<float>(i) * 90.0f + 41.0f;
        chart.drawScaled(picture(i % 2 == 0 ? "gridbg.png" : "gridbg2.png"), Vec{x, 61}, 1.0f);
        chart.drawScaled(picture(numberedName("s", i)), Vec{x, 61}, 1.0f);
        // The same 0.48 as the waiting pieces of the game screen, to show how a block reads when
        // small; the row below goes down to 0.3.
        chart.drawScaled(picture(numberedName("s", i)), Vec{x, 170}, 0.48f);
        chart.drawScaled(picture(numberedName("s", i)), Vec{x, 215}, 0.3f);
    }
    return chart;
}

} // namespace assetgen
