/*
 * Checks the curves that map a time share from 0 to 1 onto a progress share, and the lookup from a
 * name in a file to a curve. One test runs a list of curves through the limits that hold for each
 * of them, another compares single values, and the last covers known and unknown names.
 */
#include "engine/armature/KeyframeEasing.h"

#include <gtest/gtest.h>

#include <string_view>

namespace eng {
namespace {

// This list is kept by hand. A curve added to the enum gets the range checks below only once it is
// listed here too.
constexpr KeyframeEasing kAll[] = {
    KeyframeEasing::Linear,  KeyframeEasing::Hold,      KeyframeEasing::SineIn,
    KeyframeEasing::SineOut, KeyframeEasing::SineInOut, KeyframeEasing::QuadIn,
    KeyframeEasing::QuadOut, KeyframeEasing::QuadInOut, KeyframeEasing::ExpoOut,
};

TEST(KeyframeEasingTest, EveryCurveRunsFromZeroToOneAndClampsOutside) {
    for (KeyframeEasing easing : kAll) {
        SCOPED_TRACE(static_cast<int>(easing));
        // The ends are compared exactly, so that a span starts and finishes right on its keys. The
        // plain formula 1 - 2^(-10t) for ExpoOut would reach only about 0.999 at t = 1, and Hold
        // has to jump from 0 to 1 there.
        EXPECT_EQ(applyEasing(easing, 0.0f), 0.0f);
        EXPECT_EQ(applyEasing(easing, 1.0f), 1.0f);
        EXPECT_EQ(applyEasing(easing, -0.5f), 0.0f);
        EXPECT_EQ(applyEasing(easing, 1.5f), 1.0f);
        // Never leaves the span between the two keys.
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            const float eased = applyEasing(easing, t);
            EXPECT_GE(eased, 0.0f);
            EXPECT_LE(eased, 1.0f);
        }
    }
}

TEST(KeyframeEasingTest, CurveValuesInBetween) {
    struct Case {
        KeyframeEasing easing;
        float t;
        float expected;
    };
    // The in-out curves join two halves. QuadInOut gives 2 * 0.25^2 = 0.125 at 0.25 and mirrors it
    // to 1 - 0.125 = 0.875 at 0.75; SineInOut at 0.25 is (1 - cos(pi/4)) / 2.
    for (const Case& c : {
             Case{KeyframeEasing::Linear, 0.3f, 0.3f}, Case{KeyframeEasing::Hold, 0.99f, 0.0f},
             Case{KeyframeEasing::SineIn, 0.5f, 0.2928932f},  // 1 - cos(pi/4)
             Case{KeyframeEasing::SineOut, 0.5f, 0.7071068f}, // sin(pi/4)
             Case{KeyframeEasing::SineInOut, 0.25f, 0.1464466f},
             Case{KeyframeEasing::SineInOut, 0.5f, 0.5f},
             Case{KeyframeEasing::SineInOut, 0.75f, 0.8535534f},
             Case{KeyframeEasing::QuadIn, 0.5f, 0.25f}, Case{KeyframeEasing::QuadOut, 0.5f, 0.75f},
             Case{KeyframeEasing::QuadInOut, 0.25f, 0.125f},
             Case{KeyframeEasing::QuadInOut, 0.75f, 0.875f},
             Case{KeyframeEasing::ExpoOut, 0.5f, 0.96875f}, // 1 - 2^-5
         }) {
        SCOPED_TRACE(static_cast<int>(c.easing));
        EXPECT_NEAR(applyEasing(c.easing, c.t), c.expected, 1e-6f);
    }
}

TEST(KeyframeEasingTest, NamesInFilesMapToCurves) {
    struct Case {
        std::string_view name;
        KeyframeEasing easing;
    };
    for (const Case& c :
         {Case{"linear", KeyframeEasing::Linear}, Case{"hold", KeyframeEasing::Hold},
          Case{"sineIn", KeyframeEasing::SineIn}, Case{"sineOut", KeyframeEasing::SineOut},
          Case{"sineInOut", KeyframeEasing::SineInOut}, Case{"quadIn", KeyframeEasing::QuadIn},
          Case{"quadOut", KeyframeEasing::QuadOut}, Case{"quadInOut", KeyframeEasing::QuadInOut},
          Case{"expoOut", KeyframeEasing::ExpoOut}}) {
        EXPECT_EQ(easingFromName(c.name), c.easing) << c.name;
    }
    // Names are case-sensitive: "Linear" and "sinein" give no curve, although "linear" and
    // "sineIn" do. An unknown name yields an empty optional, which leaves the fallback to the
    // caller.
    for (std::string_view unknown : {"", "Linear", "bounce", "sinein"}) {
        EXPECT_FALSE(easingFromName(unknown).has_value()) << unknown;
    }
}

} // namespace
} // namespace eng
