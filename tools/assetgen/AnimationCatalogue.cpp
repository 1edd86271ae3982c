#include "AnimationCatalogue.h"

#include "ArmatureJson.h"

#include <cmath>
#include <numbers>
#include <string>

namespace assetgen::animations {

namespace {

using namespace armature;

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

// A point `distance` from the origin in the direction `degrees` (counter-clockwise from +x).
struct Polar {
    float x;
    float y;
};
Polar polar(float degrees, float distance) {
    return {std::cos(degrees * kDegree) * distance, std::sin(degrees * kDegree) * distance};
}

std::string numbered(const char* stem, int i) {
    std::string name(stem);
    name += std::to_string(i);
    return name;
}

// The burst of a cleared cell, centred on the cell: the block flashes white and shrinks away
// while a soft glow swells, a ring runs out and sparks and fragments fly off. 24 frames
// (0.4 s); every piece has faded out by the end, since the screen removes it at 0.5 s.
constexpr int kBurstFrames = 24;
constexpr int kBurstSparks = 6;
constexpr int kBurstShards = 4;

Json clearBurst() {
    std::vector<Bone> bones;
    bones.push_back(Bone("glow", "fx_glow.png").opacity(0));
    bones.push_back(Bone("ring", "fx_ring.png").opacity(0));
    bones.push_back(Bone("flash", "fx_flash.png"));
    for (int i = 1; i <= kBurstShards; ++i) {
        bones.push_back(Bone(numbered("shard", i), "fx_shard.png").opacity(0));
    }
    for (int i = 1; i <= kBurstSparks; ++i) {
        bones.push_back(Bone(numbered("spark", i), "fx_spark.png").opacity(0));
    }

    Movement burst("Animation1", kBurstFrames, false);
    burst.track("glow", {Key(0).scale(0.55f).opacity(170).ease("quadOut"),
                         Key(10).scale(1.1f).opacity(110), Key(24).scale(1.35f).opacity(0)});
    burst.track("ring", {Key(0).scale(0.3f).opacity(255).ease("expoOut"),
                         Key(10).scale(0.8f).opacity(150), Key(18).scale(1.0f).opacity(0)});
    burst.track("flash",
                {Key(0).scale(1.0f).opacity(255).ease("quadOut"),
                 Key(5).scale(1.12f).opacity(240).ease("quadIn"), Key(14).scale(0.5f).opacity(0)});
    // Fragments go out on the diagonals, arc up and fall back a little as they spin away.
    for (int i = 1; i <= kBurstShards; ++i) {
        const float angle = 45.0f + 90.0f * static_cast<float>(i - 1);
        const Polar start = polar(angle, 14.0f);
        const Polar middle = polar(angle, 34.0f);
        const Polar end = polar(angle, 50.0f);
        const float spin = i % 2 == 0 ? 200.0f : -200.0f;
        burst.track(numbered("shard", i),
                    {Key(0).at(start.x, start.y).scale(0.8f).opacity(0),
                     Key(2).opacity(255).ease("sineOut"),
                     Key(9).at(middle.x, middle.y + 8.0f).rotation(spin * 0.5f).scale(0.65f),
                     Key(20).at(end.x, end.y - 12.0f).rotation(spin).scale(0.4f).opacity(0)});
    }
    // Sparks shoot out between the fragments, alternately near and far.
    for (int i = 1; i <= kBurstSparks; ++i) {
        const float angle = 15.0f + 60.0f * static_cast<float>(i - 1);
        const float reach = i % 2 == 0 ? 54.0f : 68.0f;
        const Polar start = polar(angle, 10.0f);
        const Polar end = polar(angle, reach);
        burst.track(numbered("spark", i),
                    {Key(0).at(start.x, start.y).scale(0.5f).opacity(0),
                     Key(2).scale(0.9f).opacity(255).ease("quadOut"),
                     Key(20).at(end.x, end.y).scale(0.3f).rotation(90.0f).opacity(0)});
    }
    return armatureJson("brovikxiaochu", bones, {burst});
}

// The bomb, centred on its cell (the screen draws it at 1.24 on an 82 cell, so it stays within
// 66 units unscaled). The body's ball sits 2 units below the picture's centre; the fuse tip
// is at the upper right of it.
constexpr float kBallLift = 2.0f;
constexpr float kFuseTipX = 30.5f;
constexpr float kFuseTipY = 25.0f;
constexpr float kSparkScale = 0.6f;
constexpr int kIdleFrames = 96;
constexpr int kWarningFrames = 30;
constexpr int kExplosionFrames = 45;
constexpr int kSmokePuffs = 3;
constexpr int kEmbers = 6;

// The fuse spark's flicker: scale and opacity stepping every `step` frames over `frames`
// while it turns once, ending as it started so that the loop joins.
std::vector<Key> flicker(int frames, int step, float low, float high) {
    std::vector<Key> keys;
    const int steps = frames / step;
    for (int i = 0; i <= steps; ++i) {
        const int frame = i * step;
        const bool up = i % 2 == 1 && i != steps;
        // A little irregular, so that it does not read as a metronome.
        const float wobble = i % 3 == 0 || i == steps ? 0.0f : 0.05f;
        keys.push_back(
            Key(frame)
                .scale(up ? high - wobble : low + wobble)
                .opacity(up ? 255 : 210)
                .rotation(360.0f * static_cast<float>(frame) / static_cast<float>(frames)));
    }
    return keys;
}

Movement idle() {
    Movement m("Animation1", kIdleFrames, true);
    // A slow bob and sway, back where it started after 1.6 s.
    m.track("body", {Key(0).at(0, kBallLift).scale(1.0f).rotation(0).ease("sineInOut"),
                     Key(24).at(0, kBallLift + 1.0f).scale(1.015f).rotation(-3).ease("sineInOut"),
                     Key(48).at(0, kBallLift + 2.0f).scale(1.03f).rotation(0).ease("sineInOut"),
                     Key(72).at(0, kBallLift + 1.0f).scale(1.015f).rotation(3).ease("sineInOut"),
                     Key(96).at(0, kBallLift).scale(1.0f).rotation(0)});
    m.track("spark", flicker(kIdleFrames, 6, kSparkScale - 0.1f, kSparkScale + 0.12f));
    m.track("warning", {Key(0).opacity(0)});
    m.track("warningCore", {Key(0).opacity(0)});
    return m;
}

Movement warning() {
    // Faster: the red glow throbs twice a second and the bomb swells and shivers with it.
    Movement m("Animation2", kWarningFrames, true, 6);
    // Two layers of the glow: one alone is too faint round the dark ball.
    m.track("warning",
            {Key(0).scale(0.8f).opacity(90).ease("sineInOut"),
             Key(15).scale(1.12f).opacity(255).ease("sineInOut"), Key(30).scale(0.8f).opacity(90)});
    m.track("warningCore",
            {Key(0).scale(0.7f).opacity(60).ease("sineInOut"),
             Key(15).scale(0.95f).opacity(230).ease("sineInOut"), Key(30).scale(0.7f).opacity(60)});
    m.track("body", {Key(0).at(0, kBallLift).scale(1.0f).rotation(0).ease("sineInOut"),
                     Key(4).rotation(-4), Key(8).rotation(4), Key(12).rotation(-3),
                     Key(15).scale(1.08f).rotation(0).ease("sineInOut"), Key(30).scale(1.0f)});
    m.track("spark", flicker(kWarningFrames, 3, kSparkScale, kSparkScale + 0.25f));
    return m;
}

Movement explosion() {
    Movement m("Animation3", kExplosionFrames, false);
    // The bomb swells and is gone; a white flash, the fire ball, embers, then rising smoke.
    m.track("body", {Key(0).at(0, kBallLift).scale(1.0f).rotation(0).opacity(255).ease("quadIn"),
                     Key(5).scale(1.3f), Key(7).scale(0.7f).opacity(0)});
    m.track("spark", {Key(0).opacity(255), Key(4).opacity(0)});
    m.track("warning", {Key(0).scale(0.9f).opacity(230).ease("quadOut"),
                        Key(6).scale(1.2f).opacity(255), Key(20).scale(1.45f).opacity(0)});
    m.track("warningCore", {Key(0).scale(0.8f).opacity(200), Key(8).scale(1.0f).opacity(0)});
    m.track("flash", {Key(0).scale(0.3f).opacity(0), Key(4).scale(0.3f).opacity(0).ease("expoOut"),
                      Key(7).scale(0.9f).opacity(255), Key(18).scale(1.2f).opacity(0)});
    m.track("fire", {Key(0).scale(0.15f).opacity(0), Key(4).scale(0.15f).opacity(0).ease("expoOut"),
                     Key(8).scale(0.5f).opacity(255).ease("sineOut"),
                     Key(18).scale(0.85f).rotation(25).opacity(230),
                     Key(32).scale(0.95f).rotation(40).opacity(0)});
    const Polar drift[kSmokePuffs] = {{-26.0f, 24.0f}, {28.0f, 20.0f}, {0.0f, 40.0f}};
    for (int i = 1; i <= kSmokePuffs; ++i) {
        const Polar d = drift[i - 1];
        m.track(numbered("smoke", i),
                {Key(0).at(0, 0).scale(0.4f).opacity(0),
                 Key(10 + 2 * (i - 1)).at(0, 0).scale(0.4f).opacity(0).ease("sineOut"),
                 Key(20 + 2 * (i - 1)).at(d.x * 0.5f, d.y * 0.5f).scale(0.8f).opacity(190),
                 Key(kExplosionFrames).at(d.x, d.y).scale(1.3f).opacity(0)});
    }
    for (int i = 1; i <= kEmbers; ++i) {
        const Polar end =
            polar(30.0f + 60.0f * static_cast<float>(i - 1), i % 2 == 0 ? 62.0f : 76.0f);
        m.track(numbered("ember", i),
                {Key(0).at(0, 0).scale(0.6f).opacity(0), Key(5).at(0, 0).opacity(0),
                 Key(6).opacity(255).ease("quadOut"),
                 Key(26).at(end.x, end.y).scale(0.3f).rotation(180).opacity(0)});
    }
    return m;
}

Json bomb() {
    std::vector<Bone> bones;
    bones.push_back(Bone("warning", "bomb_warning_glow.png").scale(0.8f).opacity(0));
    bones.push_back(Bone("warningCore", "bomb_warning_glow.png").scale(0.7f).opacity(0));
    for (int i = 1; i <= kSmokePuffs; ++i) {
        bones.push_back(Bone(numbered("smoke", i), "fx_smoke.png").opacity(0));
    }
    bones.push_back(Bone("fire", "fx_explosion.png").opacity(0));
    bones.push_back(Bone("flash", "fx_glow.png").opacity(0));
    bones.push_back(Bone("body", "bomb_body.png").at(0, kBallLift));
    bones.push_back(Bone("spark", "bomb_fuse_spark.png")
                        .parent("body")
                        .at(kFuseTipX, kFuseTipY)
                        .scale(kSparkScale));
    for (int i = 1; i <= kEmbers; ++i) {
        bones.push_back(Bone(numbered("ember", i), "fx_spark.png").opacity(0));
    }
    return armatureJson("bombtexiao", bones, {idle(), warning(), explosion()});
}

} // namespace

std::vector<NamedDocument> all() {
    std::vector<NamedDocument> files;
    files.push_back({"brovikxiaochu.ExportJson", animationFile({clearBurst()})});
    files.push_back({"bombtexiao.ExportJson", animationFile({bomb()})});
    return files;
}

} // namespace assetgen::animations
