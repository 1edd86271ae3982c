/*
 * Mirrors the game's board on a grid of sprites, changing only what each step of play requires.
 * The origin has to be set before createCells(), which computes the positions, and the cells must
 * exist before the methods that show a board or a drop. During a drag showPreview() keeps the
 * marks current; a drop then goes through showCommit(), and showCleared() empties the cells it is
 * given. The sprites' own isFilled flags decide which cells a preview or hint may colour.
 */
#include "screens/game/BoardView.h"

#include "rules/Placement.h"
#include "rules/game/GameTiming.h"
#include "screens/game/EngineRules.h"
#include "screens/sprites/BrovikGameElement.h"
#include "screens/sprites/BrovikPendingElement.h"
#include "screens/sprites/BrovikPendingNode.h"

#include "engine/armature/Armature.h"
#include "engine/scene/Node.h"

#include <bit>

// Placing a cell and finding the cell under a point both use the rules' geometry with the same
// origin, so drawing and hit testing agree.
eng::Vec2 BoardView::getPointByRowCol(int row, int col) const {
    return toEngine(rules::getPointByRowCol(toRules(boardOrigin), row, col));
}

rules::RowCol BoardView::cellAt(eng::Vec2 point) const {
    return rules::getRowAndColByPoint(toRules(boardOrigin), toRules(point));
}

rules::RowCol BoardView::anchorCell(const BrovikPendingNode* piece) const {
    if (piece == nullptr || piece->anchorElement == nullptr) {
        return {-1, -1};
    }
    // The centre of the anchor block in world space.
    return cellAt(piece->convertToWorldSpace(piece->anchorElement->getPosition()));
}

void BoardView::createCells() {
    for (int r = 0; r < rules::Board::kSize; ++r) {
        for (int c = 0; c < rules::Board::kSize; ++c) {
            auto cell = BrovikGameElement::create(r, c);
            cell->setPosition(getPointByRowCol(r, c));
            BrovikGameElement* raw = cell.get();
            host_.addChild(std::move(cell), kCellZ);
            raw->setMyColor(rules::BoardCell::kEmptyColor);
            // The same pointer goes into both containers at the same index, so element() and the
            // rules walking cells() meet the same sprite. Row 2, column 3 is index 2 * 8 + 3 = 19.
            gridElements[static_cast<std::size_t>(r * rules::Board::kSize + c)] = raw;
            board.setCell(r * rules::Board::kSize + c, raw);
        }
    }
}

void BoardView::removeCells() {
    for (std::size_t i = 0; i < gridElements.size(); ++i) {
        if (gridElements[i] != nullptr) {
            gridElements[i]->removeFromParent();
            gridElements[i] = nullptr;
        }
        // The rules' board holds these pointers as well, so it is emptied along with the grid;
        // otherwise it would still point at removed cells.
        board.setCell(static_cast<int>(i), nullptr);
    }
}

void BoardView::showBoard(const rules::Board& from) {
    for (int i = 0; i < rules::Board::kCellCount; ++i) {
        const rules::BoardCell& source = from.cell(i);
        BrovikGameElement* cell = element(i);
        // Every cell is reset before the source is looked at, so nothing of an earlier game or
        // preview remains on cells that turn out empty.
        cell->setMyColor(rules::BoardCell::kEmptyColor);
        cell->isTips = false;
        cell->isFilled = false;
        if (!source.isFilled) {
            continue;
        }
        if (source.isBomb) {
            cell->changeToBomb();
            cell->setBombCount(source.bombCount);
        } else {
            cell->setMyColor(source.myColor);
        }
        cell->isFilled = true;
    }
}

void BoardView::showPreviewColour(BrovikGameElement& cell, int color) {
    cell.setMyColor(color);
    cell.setChildOpacity(rules::kPreviewOpacity);
}

void BoardView::showPreview(const rules::Board& from) {
    for (int i = 0; i < rules::Board::kCellCount; ++i) {
        const rules::BoardCell& source = from.cell(i);
        BrovikGameElement* cell = element(i);
        // A cell filled on either side is left alone here: filling it is up to showCommit() and
        // emptying it up to showCleared().
        if (cell == nullptr || source.isFilled || cell->isFilled) {
            continue;
        }
        const bool preview = source.isTips && source.myColor != rules::BoardCell::kEmptyColor;
        if (preview) {
            if (cell->myColor != source.myColor) {
                showPreviewColour(*cell, source.myColor);
            }
        } else if (cell->myColor != rules::BoardCell::kEmptyColor) {
            // This also wipes the colours of a hint, which showHint() paints without setting
            // isTips.
            cell->setMyColor(rules::BoardCell::kEmptyColor);
        }
        cell->isTips = source.isTips;
    }
}

void BoardView::showCommit(const rules::DropResult& drop, const rules::Board& from) {
    // Marks outside the dropped blocks are brought up to date first; the loop then draws the
    // blocks themselves and marks their cells filled.
    showPreview(from);
    for (int index : drop.filledCells) {
        BrovikGameElement* cell = element(index);
        cell->setMyColor(from.cell(index).myColor);
        cell->playDropFadeIn();
        cell->isFilled = true;
        cell->isTips = false;
    }
}

void BoardView::showCleared(const std::vector<BrovikGameElement*>& cells) {
    for (BrovikGameElement* cell : cells) {
        cell->stopAllActions();
        // A fade-in cut short would leave the tile see-through.
        cell->setOpacity(255);
        cell->setMyColor(rules::BoardCell::kEmptyColor);
        auto effect = eng::Armature::create("brovikxiaochu");
        effect->setPosition(cell->getPosition());
        eng::Armature* raw = effect.get();
        host_.addChild(std::move(effect), kEffectZ);
        raw->getAnimation()->play("Animation1");
        // The timer is set on the effect itself, so this class needs no member to remember which
        // effects are still playing.
        raw->scheduleOnce([raw](float) { raw->removeFromParent(); },
                          rules::timing::kClearEffectLife, "remove");
        cell->isFilled = false;
    }
}

void BoardView::showBombCounts(const std::vector<rules::BombTick>& ticks) {
    for (const rules::BombTick& tick : ticks) {
        element(tick.cell)->setBombCount(tick.count);
    }
}

void BoardView::showArmed(int index) {
    element(index)->changeToBomb();
}

void BoardView::showHint(const rules::bot::Hint& hint) {
    // Visits the set bits from the lowest up. For binary 10100, countr_zero gives cell 2, clearing
    // the lowest bit leaves 10000 for cell 4, and the next step leaves 0, which ends the loop.
    for (rules::fast::CellMask rest = hint.cells; rest != 0; rest &= rest - 1) {
        BrovikGameElement* cell = element(std::countr_zero(rest));
        if (cell != nullptr && !cell->isFilled) {
            showPreviewColour(*cell, hint.color);
        }
    }
}
