/*
 * Supplies the default draw from std::rand(), whose values are never negative.
 */
#include "rules/RandomDraw.h"

#include <cstdlib>

namespace rules {

int cRandDraw() {
    return std::rand();
}

} // namespace rules
