#pragma once

#include "rules/game/Game.h"
#include "screens/ScreenFixture.h"
#include "screens/game/GameScreen.h"
#include "screens/sprites/BrovikGameElement.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"

#include <string>
#include <vector>

// Plays a game screen the way a finger would, and reads back what the player sees.
class GameScreenDriver : public ScreenFixture {
protected:
    static constexpr int kFinger = 0;

    // Where the finger must be for the piece's anchor block to sit on the centre of a cell.
    eng::Vec2 fingerFor(GameScreen& screen, BrovikPendingNode& piece, int row, int col) {
        return screen.getPointByRowCol(row, col) - piece.getOffsetSize() -
               piece.anchorElement->getPosition();
    }

    void pickUp(GameScreen& screen, int slot) {
        input().injectTouchBegan(kFinger, screen.getSlotCentre(slot));
    }

    // Picks up the piece of a slot, drags it onto a cell and lets go there.
    void drop(GameScreen& screen, int slot, int row, int col) {
        BrovikPendingNode* piece = screen.getPendingNodes().at(static_cast<std::size_t>(slot));
        pickUp(screen, slot);
        frames(6);
        const eng::Vec2 finger = fingerFor(screen, *piece, row, col);
        input().injectTouchMoved(kFinger, finger);
        frames(1);
        input().injectTouchEnded(kFinger, finger);
        expectCellsShowTheGame(screen);
    }

    // After every drop: the game's board is consistent, and the cell sprites show exactly it.
    void expectCellsShowTheGame(GameScreen& screen) {
        ASSERT_NE(screen.getGame(), nullptr);
        const rules::Board& game = screen.getGame()->board();
        EXPECT_TRUE(game.isConsistent());
        EXPECT_TRUE(screen.getBoard().isConsistent());
        for (int i = 0; i < rules::Board::kCellCount; ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            const rules::BoardCell& rule = game.cell(i);
            const BrovikGameElement* cell = screen.getElement(i / 8, i % 8);
            EXPECT_EQ(cell->isFilled, rule.isFilled);
            EXPECT_EQ(cell->isBomb, rule.isBomb);
            if (rule.isBomb) {
                EXPECT_EQ(cell->bombCount, rule.bombCount);
            } else if (rule.isFilled) {
                EXPECT_EQ(cell->myColor, rule.myColor);
            }
        }
    }

    // Saves a classic game in the record: '#' cells of colour 0, the three piece identities.
    void saveClassicGame(const std::vector<std::string>& rows, int score,
                         std::array<std::pair<int, int>, 3> pieces) {
        auto& record = BrovikGameManage::playerMatrixData;
        for (int i = 0; i < 64; ++i) {
            record.setCell(
                i, rows[static_cast<std::size_t>(i / 8)][static_cast<std::size_t>(i % 8)] == '#'
                       ? 0
                       : -1);
        }
        record.setScore(score);
        for (int k = 0; k < 3; ++k) {
            record.setPiece(k, pieces[static_cast<std::size_t>(k)].first,
                            pieces[static_cast<std::size_t>(k)].second);
        }
        BrovikGameManage::saveData();
    }

    std::vector<std::string> boardPicture(const GameScreen& screen) {
        std::vector<std::string> rows;
        for (int r = 0; r < 8; ++r) {
            std::string row;
            for (int c = 0; c < 8; ++c) {
                const BrovikGameElement* cell = screen.getElement(r, c);
                row += cell->isBomb ? 'B' : cell->isFilled ? '#' : cell->isTips ? '+' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::pair<int, int> identity(const BrovikPendingNode* piece) {
        return {piece->shape->tileGroup, piece->shape->tileIndex};
    }

    // Children of the screen of a kind.
    template <class T>
    std::vector<T*> childrenOf(const eng::Node& node) {
        std::vector<T*> found;
        for (const auto& child : node.getChildren()) {
            if (auto* t = dynamic_cast<T*>(child.get())) {
                found.push_back(t);
            }
        }
        return found;
    }
};
