#pragma once

#include "engine/math/Vec2.h"

namespace eng {

// One finger (or the mouse) on the screen, with locations in design units (y up).
class Touch {
public:
    // What is pressing: a finger covers what it touches, a mouse pointer does not.
    enum class Source { Finger, Mouse };

    Touch() = default;
    Touch(int id, Vec2 location, Source source = Source::Finger)
        : id_(id), source_(source), start_(location), previous_(location), location_(location) {}

    int getId() const { return id_; }
    Source getSource() const { return source_; }
    bool isMouse() const { return source_ == Source::Mouse; }
    Vec2 getLocation() const { return location_; }
    // Where it was at the event before this one.
    Vec2 getPreviousLocation() const { return previous_; }
    // Where it went down.
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    Source source_ = Source::Finger;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

} // namespace eng
