#pragma once

namespace rules {

// The rule state of one board cell. The rules read and write these fields directly; the
// virtual operations are where a drawn cell (the board cell sprite) shows the change too.
// A plain BoardCell is the cell of a board without a screen (tests, simulation).
class BoardCell {
public:
    static constexpr int kEmptyColor = -1;
    static constexpr int kBombStartCount = 9;

    BoardCell() = default;
    BoardCell(int cellRow, int cellCol) : row(cellRow), col(cellCol) {}
    virtual ~BoardCell() = default;
    BoardCell(const BoardCell&) = delete;
    BoardCell& operator=(const BoardCell&) = delete;

    // Shows a colour value (0..11) or empties the cell (-1). Stores the picture number:
    // 0..8 as they are, 9 as 6, 10 as 7, 11 and above as 8. Every call clears isBomb.
    virtual void setMyColor(int color);
    // Opacity of the newest colour picture (a preview shows at 160).
    virtual void setChildOpacity(float opacity);
    // A block has just been dropped on this cell (the drawn cell fades it in).
    virtual void playDropFadeIn();
    // Arms the cell as a bomb counting down from 9.
    virtual void changeToBomb();
    // Stores the countdown (the drawn cell shows it, warns at 3, explodes at 0 or less).
    virtual void setBombCount(int count);
    void subBombCount() { setBombCount(bombCount - 1); }

    // Picture number of a colour value, as a board cell stores it.
    static int pictureNumber(int color);

    int row = 0;
    int col = 0;
    bool isFilled = false;
    bool isTips = false;
    int myColor = kEmptyColor;
    bool isBomb = false;
    int bombCount = 0;
};

} // namespace rules
