/*
 * Plays the bomb game from prepared records: a board is written cell by cell and saved, the screen
 * is opened on it, and drops are made through the shared driver. A drop that clears no line is
 * quiet; it lowers the bombs' counts and raises a counter that arms a new bomb at five. The tests
 * follow one drop through the cells, the saved record, the sounds and the game-over sequence. The
 * record must be complete before the screen opens, as the board is rebuilt from it.
 */
#include "GameScreenDriver.h"
#include "screens/game/BrovikBombGameLayer.h"

#include "engine/armature/Armature.h"
#include "engine/scene/LabelAtlas.h"

class BombScreen : public GameScreenDriver {
protected:
    BrovikBombGameLayer* open() { return show(BrovikBombGameLayer::create()); }

    // A bomb game in the record: blocks of colour 2 on (7, 0..3), a bomb on (7, 4) with the
    // count, single blocks waiting, and the quiet-move counter.
    void saveBombGame(int bombCount, int quiet) {
        // The reset comes first, so no cell, bomb or piece of an earlier test remains in the
        // shared record.
        auto& record = BrovikGameManage::playerBombMatrixData;
        record.reset();
        for (int c = 0; c < 4; ++c) {
            // Cells are numbered row by row as row * 8 + column, so the bottom row runs from 56 to
            // 63 and the bomb sits at 60.
            record.setBlockCell(7 * 8 + c, 2);
        }
        record.setBombCell(7 * 8 + 4, bombCount);
        record.setScore(50);
        record.setQuietMoveCount(quiet);
        // Single blocks make the drops predictable: one of them fits any free cell and completes
        // no line unless a single cell is lacking.
        for (int k = 0; k < 3; ++k) {
            record.setPiece(k, 0, 0);
        }
        BrovikGameManage::saveData();
    }
};

TEST_F(BombScreen, AResumedBombShowsItsStoredCount) {
    saveBombGame(3, 2);
    BrovikBombGameLayer* screen = open();
    BrovikGameElement* bomb = screen->getElement(7, 4);
    EXPECT_TRUE(bomb->isBomb);
    EXPECT_TRUE(bomb->isFilled);
    EXPECT_EQ(bomb->bombCount, 3);
    ASSERT_NE(bomb->countLabel, nullptr);
    EXPECT_EQ(bomb->countLabel->getString(), "3");
    ASSERT_NE(bomb->bombAnim, nullptr);
    EXPECT_EQ(bomb->bombAnim->getAnimation()->getCurrentMovementID(), "Animation2")
        << "stored at 3: the warning plays as the board is rebuilt";
    // A bomb's cell is raised to 10 so that it is drawn over its neighbours; a cleared cell is
    // back at 1.
    EXPECT_EQ(bomb->getLocalZOrder(), 10);
    EXPECT_EQ(screen->getQuietMoveCount(), 2);
    EXPECT_EQ(screen->getElement(7, 0)->myColor, 2);
}

TEST_F(BombScreen, QuietDropsCountDownWarnAtThreeAndExplodeAtZero) {
    saveBombGame(4, 0);
    BrovikBombGameLayer* screen = open();
    BrovikGameElement* bomb = screen->getElement(7, 4);
    seconds(0.5);

    drop(*screen, 0, 0, 0);
    EXPECT_EQ(bomb->bombCount, 3);
    EXPECT_EQ(bomb->countLabel->getString(), "3");
    EXPECT_EQ(bomb->bombAnim->getAnimation()->getCurrentMovementID(), "Animation2");
    EXPECT_EQ(screen->getQuietMoveCount(), 1);
    // The bomb record holds the new count at once.
    EXPECT_EQ(BrovikGameManage::playerBombMatrixData.cellBombCount(7 * 8 + 4), 3);
    EXPECT_TRUE(BrovikGameManage::playerBombMatrixData.cellIsBomb(7 * 8 + 4));
    seconds(1.0);

    // Drops at (0, 2) and (0, 4), each leaving a gap to the block before, take the count from 3
    // through 2 to 1.
    for (int k = 0; k < 2; ++k) {
        drop(*screen, 0, 0, 2 + 2 * k);
        seconds(1.0);
    }
    EXPECT_EQ(bomb->bombCount, 1);
    EXPECT_FALSE(screen->getIsGameOver());
    // Emptied here so that the first sound in the list belongs to the drop that sets the bomb off.
    audio().clearCalls();

    const eng::Vec2 restingPlace = screen->getPosition();
    // The three saved single blocks are used up, so this drop plays a dealt piece of whatever
    // shape. It goes to row 2, clear of the blocks on row 0.
    drop(*screen, 0, 2, 0);
    EXPECT_EQ(bomb->bombCount, 0);
    EXPECT_TRUE(screen->getIsGameOver()) << "the explosion locks the game at once";
    EXPECT_EQ(bomb->bombAnim->getAnimation()->getCurrentMovementID(), "Animation3");
    EXPECT_FALSE(bomb->countLabel->isVisible());
    EXPECT_EQ(effectsPlayed().front(), "bomb.mp3");
    EXPECT_EQ(BrovikGameManage::playerBombMatrixData.cellBombCount(7 * 8 + 4), 0)
        << "saved exploded until the game over resets the record";

    frames(3); // the first jolt is (-8, -1) in 0.04 s
    EXPECT_NE(screen->getPosition(), restingPlace);
    // With the 3 frames before, this makes 25 frames or about 0.42 s, just past the end of the
    // shaking.
    frames(22); // 0.4 s of shaking in all, then the game-over sequence
    EXPECT_EQ(screen->getPosition(), restingPlace);
    EXPECT_FALSE(BrovikGameManage::validBombMatrixData());
    EXPECT_EQ(BrovikGameManage::playerData.bombMaxScore(), screen->getScore());
    EXPECT_EQ(BrovikGameManage::playerData.maxScore(), 0) << "the classic best is not touched";
    EXPECT_EQ(BrovikGameManage::TotalScore, screen->getScore());

    // The test scheduled by the exploding drop does nothing: still locked, one game over.
    seconds(1.5);
    EXPECT_TRUE(screen->getIsGameOver());
    // The list was last emptied before the exploding drop, so a second game over started by a
    // later test would be counted too.
    int gameOvers = 0;
    for (const std::string& name : effectsPlayed()) {
        gameOvers += name == "GameOver.mp3" ? 1 : 0;
    }
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(BombScreen, ADropThatSetsBombsOffAndArmsOneOfThemShowsEveryExplosion) {
    // Five bombs at 1 on row 7 and the fifth quiet drop due: the drop sets all five off,
    // and the arming draws one of the six filled cells (the seed draws a bomb).
    auto& record = BrovikGameManage::playerBombMatrixData;
    // The reference stays bound to the live record, so the checks at the end read what the screen
    // saved during the drop.
    record.reset();
    for (int c = 0; c < 5; ++c) {
        record.setBombCell(7 * 8 + c, 1);
    }
    record.setScore(50);
    record.setQuietMoveCount(4);
    for (int k = 0; k < 3; ++k) {
        record.setPiece(k, 0, 0);
    }
    BrovikGameManage::saveData();
    BrovikBombGameLayer* screen = open();
    seconds(0.5);
    audio().clearCalls();
    // Seeded after opening and right before the drop, so random numbers used while the screen was
    // built cannot shift the draw.
    std::srand(1);
    drop(*screen, 0, 0, 0);
    int sounds = 0;
    for (const std::string& name : effectsPlayed()) {
        sounds += name == "bomb.mp3" ? 1 : 0;
    }
    EXPECT_EQ(sounds, 5) << "each explosion sounds";
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        const BrovikGameElement* bomb = screen->getElement(7, c);
        // This holds for the bomb drawn for arming as well: it stays at 0 and does not come back
        // with a fresh 9.
        EXPECT_EQ(bomb->bombCount, 0);
        ASSERT_NE(bomb->bombAnim, nullptr);
        EXPECT_EQ(bomb->bombAnim->getAnimation()->getCurrentMovementID(), "Animation3");
        EXPECT_FALSE(bomb->countLabel->isVisible());
        EXPECT_EQ(record.cellBombCount(7 * 8 + c), 0) << "saved as it went off";
    }
    EXPECT_TRUE(screen->getIsGameOver());
}

TEST_F(BombScreen, EveryFifthQuietDropArmsABombWithNine) {
    // The stored counter is 4, so the next quiet drop is the fifth and sets it back to 0.
    saveBombGame(9, 4);
    BrovikBombGameLayer* screen = open();
    seconds(0.5);
    drop(*screen, 0, 0, 0);
    EXPECT_EQ(screen->getQuietMoveCount(), 0);
    int bombs = 0;
    for (int i = 0; i < 64; ++i) {
        bombs += screen->getElement(i / 8, i % 8)->isBomb ? 1 : 0;
    }
    // The old bomb counted down to 8; the new one (or the old one drawn again) shows 9.
    bool nine = false;
    for (int i = 0; i < 64; ++i) {
        const BrovikGameElement* cell = screen->getElement(i / 8, i % 8);
        // The order of the tests matters: the label is read only once the cell is known to hold a
        // bomb.
        nine =
            nine || (cell->isBomb && cell->bombCount == 9 && cell->countLabel->getString() == "9");
    }
    EXPECT_TRUE(nine);
    // Two bombs if a plain block was drawn, one if the draw fell on the old bomb again.
    EXPECT_GE(bombs, 1);
}

TEST_F(BombScreen, ClearingABombRowRemovesItWithoutCounting) {
    // With the count at 1, any countdown would set the bomb off. That the game goes on shows that
    // the clearing drop did not count.
    saveBombGame(1, 3);
    auto& record = BrovikGameManage::playerBombMatrixData;
    // Columns 5 and 6 are filled as well, which leaves (7, 7) as the only gap in the row. The
    // record has to be saved again after this.
    record.setBlockCell(7 * 8 + 5, 1);
    record.setBlockCell(7 * 8 + 6, 1);
    BrovikGameManage::saveData();
    BrovikBombGameLayer* screen = open();
    seconds(0.5);
    drop(*screen, 0, 7, 7); // completes row 7, bomb included
    BrovikGameElement* cell = screen->getElement(7, 4);
    EXPECT_FALSE(cell->isBomb);
    EXPECT_FALSE(cell->isFilled);
    EXPECT_EQ(cell->getChildrenCount(), 0u) << "the bomb animation and number are gone";
    EXPECT_EQ(cell->getLocalZOrder(), 1);
    EXPECT_EQ(screen->getQuietMoveCount(), 3);
    EXPECT_FALSE(screen->getIsGameOver());
}

TEST_F(BombScreen, ClassicAndBombGamesKeepTheirOwnRecords) {
    // Marks the classic record with values that a stray write from the bomb game would change.
    BrovikGameManage::playerMatrixData.setCell(0, 5);
    BrovikGameManage::playerMatrixData.setScore(10);
    saveBombGame(5, 0);
    BrovikBombGameLayer* screen = open();
    seconds(0.5);
    drop(*screen, 0, 0, 3);
    EXPECT_EQ(BrovikGameManage::playerMatrixData.cell(0), 5);
    EXPECT_EQ(BrovikGameManage::playerMatrixData.score(), 10);
    // Index 3 is row 0, column 3, where the single block landed.
    EXPECT_EQ(BrovikGameManage::playerBombMatrixData.cellValue(3), 0);
}
