/*
 * Builds icons as distance functions by uniting, growing and cutting simple shapes. Each private
 * function works in the 100-unit box with y running down, and the public functions pass its result
 * through one scaling step to reach the requested centre and size. Nothing is painted here:
 * callers get a shape to fill, outline or combine further.
 */
#include "Icons.h"

#include <numbers>

namespace assetgen {

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

// Icons are drawn in a 100 x 100 box centred on the origin and scaled onto the target square.
Sdf placed(Sdf shape, Vec centre, float size) {
    // The point is scaled into the box and the distance back out, so outlines and soft edges keep
    // their width in target pixels. At size 50, k is 0.5 and a box distance of 6 becomes 3. The
    // size must not be 0, as k divides.
    const float k = size / 100.0f;
    return [=](Vec p) { return shape(Vec{(p.x - centre.x) / k, (p.y - centre.y) / k}) * k; };
}

Sdf speaker() {
    return grown(polygon({{-36, -12}, {-18, -12}, {2, -32}, {2, 32}, {-18, 12}, {-36, 12}}), 3);
}

Sdf speakerWithWaves() {
    // Moved left to make room for the waves on the right.
    Sdf s = translated(speaker(), Vec{-6, 0});
    s = unite(s, arc(Vec{-2, 0}, 20, 8, -48 * kDegree, 48 * kDegree));
    s = unite(s, arc(Vec{-2, 0}, 36, 8, -50 * kDegree, 50 * kDegree));
    return s;
}

// The right head is 8 higher than the left one, and the stem tops and the beam rise by the same 8,
// so both stems are equally long.
Sdf note() {
    Sdf s = circle(Vec{-22, 24}, 12);
    s = unite(s, circle(Vec{24, 16}, 12));
    s = unite(s, capsule(Vec{-12, 24}, Vec{-12, -24}, 4));
    s = unite(s, capsule(Vec{34, 16}, Vec{34, -32}, 4));
    s = unite(s, grown(polygon({{-14, -30}, {36, -38}, {36, -25}, {-14, -17}}), 1));
    return s;
}

Sdf pause() {
    return unite(roundRect(-26, -30, -7, 30, 5), roundRect(7, -30, 26, 30, 5));
}

Sdf home() {
    const Sdf house =
        grown(polygon({{0, -38}, {42, 0}, {29, 0}, {29, 34}, {-29, 34}, {-29, 0}, {-42, 0}}), 3);
    // The door runs to 40, past the house's grown lower edge at 37, so no strip is left beneath
    // it.
    return subtract(house, roundRect(-9, 10, 9, 40, 3));
}

Sdf restart() {
    // Leaves an 80 degree gap on the right. With y down, growing angles run clockwise on screen.
    const float from = 40 * kDegree;
    const float to = 320 * kDegree;
    Sdf s = arc(Vec{0, 2}, 28, 11, from, to);
    // Arrowhead at the open end, pointing on round the circle.
    const Vec end = Vec{std::cos(to), std::sin(to)} * 28.0f + Vec{0, 2};
    const Vec radial{std::cos(to), std::sin(to)};
    // The direction of growing angle at the arc's end. The end lies near (21, -16) and the tip, 17
    // further on, near (32, -3).
    const Vec tangent{-std::sin(to), std::cos(to)};
    s = unite(s, grown(polygon({end + tangent * 17.0f, end + radial * 17.0f - tangent * 3.0f,
                                end - radial * 17.0f - tangent * 3.0f}),
                       1.5f));
    return s;
}

Sdf podium() {
    Sdf s = roundRect(-40, 2, -15, 38, 4);
    s = unite(s, roundRect(-12, -14, 12, 38, 4));
    s = unite(s, roundRect(15, 14, 40, 38, 4));
    s = unite(s, grown(star(Vec{0, -32}, 15, 6.5f, 5), 1.5f));
    return s;
}

// Has a name other than star because a function called star here would hide the one it calls.
Sdf starShape() {
    return grown(star(Vec{0, 3}, 44, 19, 5), 3);
}

Sdf play() {
    // The triangle reaches further right than left, which puts its centre of area near the origin,
    // at about x = -3.
    return grown(polygon({{-20, -30}, {32, 0}, {-20, 30}}), 5);
}

Sdf grid() {
    Sdf s = roundRect(-38, -38, -4, -4, 7);
    s = unite(s, roundRect(4, -38, 38, -4, 7));
    s = unite(s, roundRect(-38, 4, -4, 38, 7));
    s = unite(s, roundRect(4, 4, 38, 38, 7));
    return s;
}

Sdf bomb() {
    Sdf s = circle(Vec{-6, 10}, 30);
    s = unite(s, grown(polygon({{8, -26}, {22, -12}, {12, -2}, {-2, -16}}), 2));
    // The fuse starts near (16, -21), inside the cap, and ends near (32, -34), beneath the spark.
    s = unite(s, arc(Vec{30, -20}, 14, 5, 185 * kDegree, 280 * kDegree));
    s = unite(s, grown(star(Vec{34, -36}, 11, 4, 4, 0.4f), 1));
    return s;
}

Sdf crown() {
    Sdf s = grown(
        polygon({{-36, 16}, {-40, -14}, {-18, 2}, {0, -24}, {18, 2}, {40, -14}, {36, 16}}), 2);
    // The band starts at 21 while the crown's grown edge ends at 18, leaving a slit of 3.
    s = unite(s, roundRect(-37, 21, 37, 32, 3));
    s = unite(s, circle(Vec{-40, -18}, 6));
    s = unite(s, circle(Vec{0, -29}, 6));
    s = unite(s, circle(Vec{40, -18}, 6));
    return s;
}

Sdf plus() {
    return unite(capsule(Vec{-30, 0}, Vec{30, 0}, 9), capsule(Vec{0, -30}, Vec{0, 30}, 9));
}

Sdf check() {
    return unite(capsule(Vec{-30, 2}, Vec{-10, 22}, 8), capsule(Vec{-10, 22}, Vec{30, -20}, 8));
}

Sdf cross() {
    return unite(capsule(Vec{-26, -26}, Vec{26, 26}, 8), capsule(Vec{-26, 26}, Vec{26, -26}, 8));
}

} // namespace

Sdf iconShape(Icon icon, Vec centre, float size) {
    switch (icon) {
    case Icon::Speaker:
        return placed(speakerWithWaves(), centre, size);
    case Icon::Note:
        return placed(note(), centre, size);
    case Icon::Pause:
        return placed(pause(), centre, size);
    case Icon::Home:
        return placed(home(), centre, size);
    case Icon::Restart:
        return placed(restart(), centre, size);
    case Icon::Podium:
        return placed(podium(), centre, size);
    case Icon::Star:
        return placed(starShape(), centre, size);
    case Icon::Play:
        return placed(play(), centre, size);
    case Icon::Grid:
        return placed(grid(), centre, size);
    case Icon::Bomb:
        return placed(bomb(), centre, size);
    case Icon::Crown:
        return placed(crown(), centre, size);
    case Icon::Plus:
        return placed(plus(), centre, size);
    case Icon::Check:
        return placed(check(), centre, size);
    case Icon::Cross:
        return placed(cross(), centre, size);
    }
    // Reached only by a value that is none of the enumerators; the switch has no default, so
    // compilers can warn about a forgotten icon.
    return placed(starShape(), centre, size);
}

Sdf speakerBody(Vec centre, float size) {
    // The same shift as in the version with waves, so the speaker stays put when the two are
    // swapped.
    return placed(translated(speaker(), Vec{-6, 0}), centre, size);
}

} // namespace assetgen
