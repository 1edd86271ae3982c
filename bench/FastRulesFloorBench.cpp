// The 64-bit board's two hot questions against a bare C bitboard written here as their floor:
// "does any of the three waiting pieces fit" (the game-over test a bot asks after every
// imagined drop) and the commit (fill, full-line test, clear, score; in the bomb game the
// count-down of a quiet drop). Both sides answer the same questions, taken from random games
// played on the fast rules, in rounds that alternate which side goes first; the figure is the
// median of the rounds' ratios (fast rules / floor). Prints the load average with it, since
// the machine may be shared.
//
//   FastRulesFloorBench [ROUNDS]   (default 21)
#include "BenchCatalogue.h"
#include "rules/BrovikPendingTile.h"
#include "rules/fast/FastBoard.h"
#include "rules/fast/ShapeMasks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The floor: a plain C bitboard, nothing but arrays of masks and loops over them ----------------

struct BarePiece {
    std::uint64_t at[64];         // cells covered with the anchor on a cell, 0 when outside
    std::uint64_t placements[64]; // the non-zero ones, in a row
    int count;
    int blocks;
};

struct BareBoard {
    std::uint64_t filled;
    std::uint64_t bombs;
    std::int8_t bombCount[64];
};

int bareAnyFits(std::uint64_t filled, const BarePiece* const* pieces, int n) {
    for (int p = 0; p < n; ++p) {
        for (int i = 0; i < pieces[p]->count; ++i) {
            if ((pieces[p]->placements[i] & filled) == 0) {
                return 1;
            }
        }
    }
    return 0;
}

// Returns the gain; the cleared cells go to *cleared, the explosions to *explosions.
int bareCommit(BareBoard* b, const BarePiece* piece, int cell, int countDown,
               std::uint64_t* cleared, int* explosions) {
    const std::uint64_t col0 = 0x0101010101010101ull;
    std::uint64_t f = b->filled | piece->at[cell];
    std::uint64_t r = f & (f >> 1);
    r &= r >> 2;
    r &= r >> 4;
    r &= col0;
    std::uint64_t c = f & (f >> 8);
    c &= c >> 16;
    c &= c >> 32;
    c &= 0xFF;
    const int lines = std::popcount(r) + std::popcount(c);
    const std::uint64_t cells = r * 0xFF | c * col0;
    *explosions = 0;
    if (lines != 0) {
        f &= ~cells;
        b->bombs &= ~cells;
    } else if (countDown) {
        for (std::uint64_t rest = b->bombs; rest != 0; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            if (--b->bombCount[i] <= 0) {
                ++*explosions;
            }
        }
    }
    b->filled = f;
    *cleared = cells;
    return 10 * (piece->blocks + lines * (5 * lines + 5));
}

// The questions -------------------------------------------------------------------------------

struct Position {
    rules::fast::FastBoard board;
    std::array<int, 3> waiting; // shape numbers
    int dropped;                // the one that is dropped, on `cell`
    int cell;
};

struct Shapes {
    std::vector<const rules::fast::ShapeMasks*> fast;
    std::vector<BarePiece> bare;
};

Shapes catalogueShapes() {
    Shapes shapes;
    for (const auto& group : benchCatalogue().groups()) {
        for (const BrovikPendingTile& tile : group) {
            const rules::fast::ShapeMasks& masks = rules::fast::shapeMasks(tile);
            shapes.fast.push_back(&masks);
            BarePiece bare{};
            for (int i = 0; i < 64; ++i) {
                bare.at[i] = masks.at[static_cast<std::size_t>(i)];
                if (bare.at[i] != 0) {
                    bare.placements[bare.count++] = bare.at[i];
                }
            }
            bare.blocks = masks.blockCount;
            shapes.bare.push_back(bare);
        }
    }
    return shapes;
}

// Random games on the fast rules, bombs armed now and then: every position met, a third of
// them with no waiting piece that fits (the worst case of the test, every anchor tried).
std::vector<Position> playedPositions(const Shapes& shapes, bool bombs) {
    std::mt19937 random(bombs ? 11 : 7);
    std::vector<Position> list;
    rules::fast::FastBoard board;
    while (list.size() < 4096) {
        Position p{board, {}, -1, 0};
        for (int& w : p.waiting) {
            w = static_cast<int>(random() % shapes.fast.size());
        }
        std::vector<std::pair<int, int>> moves;
        for (int w : p.waiting) {
            const rules::fast::ShapeMasks& masks = *shapes.fast[static_cast<std::size_t>(w)];
            for (int i = 0; i < masks.anchorCount; ++i) {
                if ((masks.placements[static_cast<std::size_t>(i)] & board.filled) == 0) {
                    moves.emplace_back(w, masks.anchors[static_cast<std::size_t>(i)]);
                }
            }
        }
        if (moves.empty()) {
            list.push_back(p);
            board = {};
            continue;
        }
        const auto [shape, cell] = moves[random() % moves.size()];
        p.dropped = shape;
        p.cell = cell;
        list.push_back(p);
        const auto drop =
            rules::fast::commit(board, *shapes.fast[static_cast<std::size_t>(shape)], cell, bombs);
        if (bombs && drop.quiet && random() % 5 == 0) {
            rules::fast::armBomb(board, static_cast<int>(random() % 64));
        }
        if (drop.explosions > 0) {
            board = {};
        }
    }
    return list;
}

BareBoard bareOf(const rules::fast::FastBoard& board) {
    BareBoard bare{board.filled, board.bombs, {}};
    for (int i = 0; i < 64; ++i) {
        bare.bombCount[i] = board.bombCount[static_cast<std::size_t>(i)];
    }
    return bare;
}

// Timing --------------------------------------------------------------------------------------

volatile std::uint64_t gSink = 0;

template <class Pass>
double nanosPerQuestion(std::size_t questions, int passes, Pass&& pass) {
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t sum = 0;
    for (int k = 0; k < passes; ++k) {
        sum += pass();
    }
    const auto end = std::chrono::steady_clock::now();
    gSink = gSink + sum;
    return std::chrono::duration<double, std::nano>(end - start).count() /
           (static_cast<double>(questions) * passes);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double fastNs;
    double floorNs;
    double ratio;
};

// Rounds alternating which side goes first; medians of the times and of the ratios.
template <class FastPass, class FloorPass>
Figures compare(int rounds, std::size_t questions, FastPass&& fast, FloorPass&& floor) {
    const int passes = 200;
    std::vector<double> fastNs, floorNs, ratios;
    nanosPerQuestion(questions, passes / 4, fast); // warm both up
    nanosPerQuestion(questions, passes / 4, floor);
    for (int round = 0; round < rounds; ++round) {
        double a = 0;
        double b = 0;
        if (round % 2 == 0) {
            a = nanosPerQuestion(questions, passes, fast);
            b = nanosPerQuestion(questions, passes, floor);
        } else {
            b = nanosPerQuestion(questions, passes, floor);
            a = nanosPerQuestion(questions, passes, fast);
        }
        fastNs.push_back(a);
        floorNs.push_back(b);
        ratios.push_back(a / b);
    }
    return {median(fastNs), median(floorNs), median(ratios)};
}

void report(const char* what, const Figures& f) {
    std::printf("%-32s fast %6.2f ns  floor %6.2f ns  ratio %.2f %s\n", what, f.fastNs, f.floorNs,
                f.ratio, f.ratio <= 1.5 ? "(within 1.5)" : "(OVER 1.5)");
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

Figures anyFitsFigures(int rounds, const Shapes& shapes, const std::vector<Position>& positions) {
    std::vector<std::array<const rules::fast::ShapeMasks*, 3>> fastPieces;
    std::vector<std::array<const BarePiece*, 3>> barePieces;
    for (const Position& p : positions) {
        auto& f = fastPieces.emplace_back();
        auto& b = barePieces.emplace_back();
        for (std::size_t k = 0; k < 3; ++k) {
            const auto w = static_cast<std::size_t>(p.waiting[k]);
            f[k] = shapes.fast[w];
            b[k] = &shapes.bare[w];
        }
    }
    const std::size_t n = positions.size();
    return compare(
        rounds, n,
        [&] {
            std::uint64_t fits = 0;
            for (std::size_t i = 0; i < n; ++i) {
                fits += rules::fast::anyFits(positions[i].board.filled, fastPieces[i]) ? 1 : 0;
            }
            return fits;
        },
        [&] {
            std::uint64_t fits = 0;
            for (std::size_t i = 0; i < n; ++i) {
                fits += static_cast<std::uint64_t>(
                    bareAnyFits(positions[i].board.filled, barePieces[i].data(), 3));
            }
            return fits;
        });
}

Figures commitFigures(int rounds, const Shapes& shapes, const std::vector<Position>& all,
                      bool bombs) {
    std::vector<Position> drops;
    std::vector<BareBoard> bareBoards;
    for (const Position& p : all) {
        if (p.dropped >= 0) {
            drops.push_back(p);
            bareBoards.push_back(bareOf(p.board));
        }
    }
    const std::size_t n = drops.size();
    return compare(
        rounds, n,
        [&] {
            std::uint64_t sum = 0;
            for (std::size_t i = 0; i < n; ++i) {
                rules::fast::FastBoard board = drops[i].board;
                const auto drop = rules::fast::commit(
                    board, *shapes.fast[static_cast<std::size_t>(drops[i].dropped)], drops[i].cell,
                    bombs);
                sum += static_cast<std::uint64_t>(drop.gain + drop.explosions) ^ drop.lines.cells ^
                       board.filled;
            }
            return sum;
        },
        [&] {
            std::uint64_t sum = 0;
            for (std::size_t i = 0; i < n; ++i) {
                BareBoard board = bareBoards[i];
                std::uint64_t cleared = 0;
                int explosions = 0;
                const int gain =
                    bareCommit(&board, &shapes.bare[static_cast<std::size_t>(drops[i].dropped)],
                               drops[i].cell, bombs ? 1 : 0, &cleared, &explosions);
                sum += static_cast<std::uint64_t>(gain + explosions) ^ cleared ^ board.filled;
            }
            return sum;
        });
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const Shapes shapes = catalogueShapes();
    const std::vector<Position> classic = playedPositions(shapes, false);
    const std::vector<Position> bomb = playedPositions(shapes, true);
    std::printf("load average before: %s\n", loadAverage().c_str());
    report("any of the three pieces fits", anyFitsFigures(rounds, shapes, classic));
    report("commit, classic game", commitFigures(rounds, shapes, classic, false));
    report("commit, bomb game", commitFigures(rounds, shapes, bomb, true));
    std::printf("load average after: %s\n", loadAverage().c_str());
    return 0;
}
