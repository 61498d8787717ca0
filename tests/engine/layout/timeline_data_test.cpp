/*
 * Checks the value a Track gives for a frame that may lie on, between or outside its keyframes.
 * Between two keyframes the earlier one chooses the curve and all components follow it; outside
 * them the nearest end value holds. Visibility is the exception, as it steps whatever curve is
 * set. The names of the track properties are checked to convert both ways.
 */
#include "engine/layout/timeline_data.h"

#include <gtest/gtest.h>

namespace {

using eng::Easing;
using eng::Keyframe;
using eng::Track;
using eng::TrackValue;

// Rotation from 0 at frame 10 to 100 at frame 30, then held.
Track rotationTrack(Easing easing) {
    return Track{"",
                 eng::TRACK_ROTATION,
                 {Keyframe{10, {0, 0, 0}, easing}, Keyframe{30, {100, 0, 0}, eng::EASING_LINEAR}}};
}

struct EasedCase {
    Easing easing;
    double frame;
    float expected;
};

std::string easedCaseName(const ::testing::TestParamInfo<EasedCase>& info) {
    // Indexed by the enum's value, so the order must match that of Easing, and a new curve needs
    // its name at the same place.
    static const char* const NAMES[] = {"Linear",    "EaseIn",   "EaseOut",
                                        "EaseInOut", "CubicOut", "Constant"};
    // Test names may not contain a dot, so the frame is written in tenths: 10.5 gives
    // "LinearAtFrame105Tenths". Two cases with the same curve and frame would clash.
    return std::string(NAMES[info.param.easing]) + "AtFrame" +
           std::to_string(int(info.param.frame * 10)) + "Tenths";
}

class TrackEasing : public ::testing::TestWithParam<EasedCase> {};

TEST_P(TrackEasing, ValueBetweenKeyframesFollowsTheEarlierKeyframesCurve) {
    const EasedCase& c = GetParam();
    EXPECT_NEAR(rotationTrack(c.easing).valueAt(c.frame)[0], c.expected, 1e-3)
        << "easing " << c.easing << " at frame " << c.frame;
}

// Frame 15 is a quarter of the way from 10 to 30, so t = 0.25. Ease-in gives t * t = 0.0625,
// ease-out 1 - 0.75 * 0.75 = 0.4375, ease-in-out 2 * t * t = 0.125, and cubic-out 1 - 0.75 cubed =
// 0.578125, each times 100.
INSTANTIATE_TEST_SUITE_P(
    EveryCurve, TrackEasing,
    ::testing::Values(
        // Before the first keyframe and after the last, every curve holds the end values.
        EasedCase{eng::EASING_CUBIC_OUT, 0, 0}, EasedCase{eng::EASING_IN, 45, 100},
        EasedCase{eng::EASING_LINEAR, 10, 0}, EasedCase{eng::EASING_LINEAR, 15, 25},
        EasedCase{eng::EASING_LINEAR, 20, 50}, EasedCase{eng::EASING_LINEAR, 30, 100},
        EasedCase{eng::EASING_IN, 15, 6.25f}, EasedCase{eng::EASING_IN, 20, 25},
        EasedCase{eng::EASING_OUT, 15, 43.75f}, EasedCase{eng::EASING_OUT, 20, 75},
        EasedCase{eng::EASING_IN_OUT, 15, 12.5f}, EasedCase{eng::EASING_IN_OUT, 20, 50},
        EasedCase{eng::EASING_IN_OUT, 25, 87.5f}, EasedCase{eng::EASING_CUBIC_OUT, 15, 57.8125f},
        EasedCase{eng::EASING_CUBIC_OUT, 20, 87.5f},
        // Constant holds the earlier value up to the next keyframe, then jumps.
        EasedCase{eng::EASING_CONSTANT, 29.9, 0}, EasedCase{eng::EASING_CONSTANT, 30, 100},
        // Fractional frames interpolate too, so a slow frame rate still moves smoothly.
        EasedCase{eng::EASING_LINEAR, 10.5, 2.5f}),
    easedCaseName);

TEST(Track, EachSegmentUsesItsOwnEarlierKeyframesCurveOnEveryComponent) {
    Track track{"panel",
                eng::TRACK_POSITION,
                {Keyframe{0, {0, 100, 0}, eng::EASING_CONSTANT},
                 Keyframe{10, {10, 200, 0}, eng::EASING_LINEAR},
                 Keyframe{20, {30, 0, 0}, eng::EASING_LINEAR}}};
    EXPECT_EQ(track.valueAt(5), (TrackValue{0, 100, 0}));
    EXPECT_EQ(track.valueAt(10), (TrackValue{10, 200, 0}));
    // Halfway through the second segment, x goes from 10 to 30 and y from 200 to 0, which gives 20
    // and 100. The constant curve of the first keyframe no longer counts.
    EXPECT_EQ(track.valueAt(15), (TrackValue{20, 100, 0}));
    EXPECT_EQ(track.valueAt(20), (TrackValue{30, 0, 0}));
}

TEST(Track, VisibilityStepsEvenWhenTheKeyframeAsksForLinear) {
    Track track{"",
                eng::TRACK_VISIBLE,
                {Keyframe{0, {0, 0, 0}, eng::EASING_LINEAR}, Keyframe{10, {1, 0, 0}}}};
    // Interpolation would give 0.99 here, which is neither hidden nor shown.
    EXPECT_EQ(track.valueAt(9.9)[0], 0);
    EXPECT_EQ(track.valueAt(10)[0], 1);
}

TEST(Track, TwoKeyframesOnOneFrameJumpThereWithTheLaterOneWinning) {
    Track track{"",
                eng::TRACK_OPACITY,
                {Keyframe{0, {0, 0, 0}}, Keyframe{10, {100, 0, 0}}, Keyframe{10, {255, 0, 0}},
                 Keyframe{20, {255, 0, 0}}}};
    // Halfway to the first keyframe on frame 10 the value is 50. On frame 10 itself the later one
    // wins with 255, and the segment of no length between the two must not cause a division by
    // zero.
    EXPECT_FLOAT_EQ(track.valueAt(5)[0], 50);
    EXPECT_FLOAT_EQ(track.valueAt(10)[0], 255);
    EXPECT_FLOAT_EQ(track.valueAt(15)[0], 255);
}

TEST(Track, PropertyNamesReadBackAsTheirProperty) {
    // The properties are listed by hand, so a new one has to be added here to be covered.
    for (eng::TrackProperty property : {eng::TRACK_POSITION, eng::TRACK_SCALE, eng::TRACK_ROTATION,
                                        eng::TRACK_OPACITY, eng::TRACK_VISIBLE, eng::TRACK_COLOR}) {
        EXPECT_EQ(eng::trackPropertyFromName(eng::trackPropertyName(property)), property);
    }
    EXPECT_EQ(eng::trackPropertyFromName("colour"), std::nullopt);
}

}  // namespace
