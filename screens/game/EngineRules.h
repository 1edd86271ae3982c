#pragma once

#include "rules/BoardGeometry.h"

#include "engine/math/Vec2.h"

// The rules' points and the engine's, one into the other (the rules know no engine).
inline rules::PointF toRules(eng::Vec2 v) {
    return {v.x, v.y};
}
inline eng::Vec2 toEngine(rules::PointF p) {
    return {p.x, p.y};
}
