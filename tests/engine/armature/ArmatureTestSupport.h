#pragma once

#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace eng::test {

// A small skeleton: a body showing a picture, a fuse on it pivoting at its foot, a spark on
// the fuse without a picture (drawn behind it), and a bare root bone.
//
// "blast" (30 frames, once): body moves linearly to (40, -20), turns 90 and fades to 55 by
//   frame 10, then with quadIn easing stretches to (2, 0.5), fades to 0 and shows burst.png
//   on frame 30. Its key 30 repeats nothing else, so it keeps rotation 90 from key 10.
// "idle" (30 frames, looping): body scale 1 -> 1.2 (frame 15) -> 1.
// "slow" (15 frames at 30 fps): body x 0 -> 15.
// "fadeIn" (20 frames, blended in over 10): body x 100 -> 200.
inline const std::string kBombFixture = R"({
  "armatures": [
    {
      "name": "bomb",
      "bones": [
        { "name": "body", "display": "body.png", "z": 1 },
        { "name": "fuse", "parent": "body", "display": "fuse.png", "anchor": [0.5, 0],
          "y": 20, "z": 2 },
        { "name": "spark", "parent": "fuse", "y": 10, "z": -1, "opacity": 0 },
        { "name": "ring", "x": 5, "y": 6, "rotation": 30, "scale": 0.5 }
      ],
      "movements": [
        { "name": "blast", "duration": 30, "fps": 60, "loop": false,
          "tracks": { "body": [
            { "frame": 30, "scaleX": 2, "scaleY": 0.5, "opacity": 0, "display": "burst.png" },
            { "frame": 0 },
            { "frame": 10, "x": 40, "y": -20, "rotation": 90, "opacity": 55, "ease": "quadIn" }
          ] } },
        { "name": "idle", "duration": 30, "loop": true,
          "tracks": { "body": [
            { "frame": 0, "scale": 1 }, { "frame": 15, "scale": 1.2 }, { "frame": 30, "scale": 1 }
          ] } },
        { "name": "slow", "fps": 30,
          "tracks": { "body": [ { "frame": 0, "x": 0 }, { "frame": 15, "x": 15 } ] } },
        { "name": "fadeIn", "duration": 20, "transition": 10,
          "tracks": { "body": [ { "frame": 0, "x": 100 }, { "frame": 20, "x": 200 } ] } }
      ]
    }
  ]
})";

// The first armature of `json`, failing the test if there is none.
inline std::shared_ptr<const ArmatureData> parseFirstArmature(const std::string& json) {
    ArmatureFile file = ArmatureFile::parse(json);
    if (file.armatures.empty()) {
        ADD_FAILURE() << "no armature in the fixture";
        return nullptr;
    }
    return file.armatures.front();
}

} // namespace eng::test
