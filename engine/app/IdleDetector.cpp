/*
 * Compares each frame's checksum with the previous one; with none stored, the frame cannot count
 * as idle.
 */
#include "engine/app/IdleDetector.h"

namespace eng {

void IdleDetector::frameDone(bool inputArrived, bool directorIdle, std::uint64_t checksum) {
    idle_ = !inputArrived && directorIdle && previous_ == checksum;
    previous_ = checksum;
}

void IdleDetector::reset() {
    previous_.reset();
    idle_ = false;
}

} // namespace eng
