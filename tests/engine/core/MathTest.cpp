/*
 * Checks the engine's scalar, vector, quaternion, matrix and random-number functions against
 * values worked out by hand. Most comparisons go through small helpers that return an
 * AssertionResult, so a failure prints the values involved. Rotations are compared up to sign and
 * Euler angles modulo 360, because different numbers can describe the same turn. Exact equality is
 * kept for results that must be hit precisely, such as landing on a target or the answer for a
 * zero vector. The random tests share one global generator: they seed it before drawing and put
 * the default seed back when they finish.
 */
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <vector>

namespace kd {
// Readable failure messages for the table-driven cases.
std::ostream& operator<<(std::ostream& os, Vec3 v) { return os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
// Both printers live in kd because argument-dependent lookup searches the namespace of the operand
// type; GoogleTest would not find them in the unnamed namespace below.
std::ostream& operator<<(std::ostream& os, Quat q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
}  // namespace kd

namespace {

using kd::Mat4;
using kd::Mathf;
using kd::Quat;
using kd::Random;
using kd::Vec3;

// An absolute bound, suited to results around 1 in size. Checks on larger values or longer chains
// of operations pass a looser one.
constexpr float kTol = 1e-5f;

// Compares axis by axis, not by distance. A NaN fails, since no comparison with it is true.
testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tol = kTol) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// Same rotation: q and -q both count, so compare component-wise against either sign.
testing::AssertionResult SameRotation(Quat actual, Quat expected, float tol = kTol) {
    // s is 1 or -1 and applies to all four components together, so a quaternion with only some
    // signs flipped does not pass.
    auto close = [&](float s) {
        return std::fabs(actual.x - s * expected.x) <= tol && std::fabs(actual.y - s * expected.y) <= tol &&
               std::fabs(actual.z - s * expected.z) <= tol && std::fabs(actual.w - s * expected.w) <= tol;
    };
    if (close(1.0f) || close(-1.0f)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not the rotation " << expected;
}

// Euler angles compared modulo 360, so 359.99999 matches 0.
testing::AssertionResult SameAngles(Vec3 actual, Vec3 expected, float tol) {
    // DeltaAngle folds the difference first: 359.9999 against 0 counts as 0.0001 off. Each axis is
    // judged alone, so two different triples for one rotation, such as (180, 0, 0) and (0, 180,
    // 180), do not match.
    if (std::fabs(Mathf::DeltaAngle(actual.x, expected.x)) <= tol &&
        std::fabs(Mathf::DeltaAngle(actual.y, expected.y)) <= tol &&
        std::fabs(Mathf::DeltaAngle(actual.z, expected.z)) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not the angles " << expected;
}

// Stops at the first element outside the tolerance and names its index, which counts down the
// columns: 12 is the x translation.
testing::AssertionResult NearIdentity(const Mat4& m, float tol) {
    Mat4 id = Mat4::Identity();
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m.m[i] - id.m[i]) > tol) return testing::AssertionFailure() << "element " << i << " is " << m.m[i];
    return testing::AssertionSuccess();
}

// ---- Scalars ----

TEST(MathfTest, AngleHelpersTakeTheShortWayRound) {
    struct Case {
        float current, target, delta;
    };
    // Half a turn comes out as +180 from either side, so -180 is not a possible answer. -90 to 630
    // is 720 degrees, two whole turns, hence 0.
    for (Case c : {Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{0, -180, 180}, Case{720, 45, 45},
                   Case{-90, 630, 0}, Case{45, 45, 0}}) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, kTol) << c.current << " -> " << c.target;
    }
    // The result is not wrapped: 350 plus half of the 20-degree difference is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2), 370);  // t clamps
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // The step of 50 exceeds the 20 degrees left, so it lands on the target, expressed as 350 + 20
    // = 370 and not as 10.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 370);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
}

TEST(MathfTest, WrappingClampingAndInterpolation) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    // Two whole turns come off: 725 - 720 = 5. The upper end itself wraps to 0, so results stay
    // below the length.
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5);
    EXPECT_FLOAT_EQ(Mathf::Repeat(360, 360), 0);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1e-9f, 360), 0);  // would round to 360 without the guard
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2), 1.5f);
    // With length 2 the wave repeats every 4: 3 is on the way back, at 4 - 3 = 1, and 4 is at the
    // start again.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 2), 0);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // Reversed ends work as well: (15 - 20) / (10 - 20) = 0.5.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    // Equal ends would divide by zero; the answer is defined as 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3);
    EXPECT_EQ(Mathf::Clamp(-4, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // 9 + 3 would pass 10, so it stops there. The step is a distance: in the next line a positive
    // 3 moves downwards.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    // Zero counts as positive; this Sign has no 0 result here.
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1);
}

TEST(MathfTest, ApproximatelyIsRelativeToMagnitude) {
    // 0.5 in a million is a relative error of 5e-7 and passes, while the 1e-5 of the next two
    // cases does not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1000.0f, 1000.01f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // Near zero a purely relative bound would shrink to nothing, so a small absolute difference
    // must be accepted.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 5e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    // velocity is the spring's memory: each call reads and updates it, so it has to be carried
    // from frame to frame.
    float value = 0, velocity = 0, previous = 0;
    // 180 frames at 1/60 s are 3 seconds, ten times the smooth time.
    for (int frame = 1; frame <= 180; ++frame) {
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_GE(value, previous) << "frame " << frame;
        ASSERT_LE(value, 10.0f) << "frame " << frame;
        previous = value;
        // A critically damped spring with omega = 2 / smoothTime is at 1 - 3 / e^2 of the way
        // after one smoothTime.
        if (frame == 18) {
            // Frame 18 is at 18 / 60 = 0.3 s, exactly one smooth time. 3 / e^2 is about 0.406, so
            // the value should be near 5.94.
            EXPECT_NEAR(value, 10 * (1 - 3 * std::exp(-2.0f)), 0.1f);
        }
    }
    EXPECT_NEAR(value, 10, 1e-3f);

    // Long frames must not make the spring ring.
    value = 0, velocity = 0;
    // Each step of 0.5 s is five times the smooth time, where a simple integration would swing
    // past the target.
    for (int frame = 0; frame < 20; ++frame) {
        value = Mathf::SmoothDamp(value, 10, velocity, 0.1f, 0.5f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10, 1e-3f);
}

TEST(MathfTest, SmoothDampStopsOnTheTargetAndHonoursMaxSpeed) {
    // Arriving fast would carry it past the target: it stops there with the velocity spent.
    float velocity = 100;
    // At speed 100 a step of 0.1 s covers about 10 units, while the target is 1 away. Equality is
    // exact: the result must be the target itself.
    EXPECT_EQ(Mathf::SmoothDamp(0, 1, velocity, 1, 0.1f), 1);
    EXPECT_EQ(velocity, 0);
    // The mirrored case, since detecting an overshoot depends on the side from which the target is
    // approached.
    velocity = -100;
    EXPECT_EQ(Mathf::SmoothDamp(0, -1, velocity, 1, 0.1f), -1);
    EXPECT_EQ(velocity, 0);

    float limited = 0, free = 0, limitedVelocity = 0, freeVelocity = 0;
    for (int frame = 0; frame < 50; ++frame) {  // one second
        // Each spring keeps its own velocity; sharing one would let the unlimited spring drive the
        // limited one.
        limited = Mathf::SmoothDamp(limited, 100, limitedVelocity, 1, 0.02f, 5);
        free = Mathf::SmoothDamp(free, 100, freeVelocity, 1, 0.02f);
    }
    EXPECT_GT(limited, 1.0f);
    // A top speed of 5 allows at most 5 units in the one second simulated. The free spring, after
    // one smooth time, is near 59 of 100.
    EXPECT_LE(limited, 5.0f);
    EXPECT_GT(free, 50.0f);

    velocity = 3;
    // With a zero time step neither value nor velocity may change; an unguarded division by the
    // step would spoil both.
    EXPECT_EQ(Mathf::SmoothDamp(4, 10, velocity, 1, 0), 4);  // no time passed
    EXPECT_EQ(velocity, 3);
}

// ---- Vec3 ----

TEST(Vec3Test, DirectionsFollowTheLeftHandedConvention) {
    EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
    EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
    // Seen about Up, turning from Forward to Right is positive. Swapping the two vectors or
    // flipping the axis changes the sign.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90, kTol);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Right(), Vec3::Forward(), Vec3::Up()), -90, kTol);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Right(), Vec3::Forward(), Vec3::Down()), 90, kTol);
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Back()), 180, kTol);
    // Lengths do not matter: (1, 0, 1) against (0, 0, 3) is still 45 degrees.
    EXPECT_NEAR(Vec3::Angle(Vec3{1, 0, 1}, Vec3::Forward() * 3), 45, kTol);
    // A zero vector has no direction; the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Forward()), 0);
    // Nearly parallel: atan(1e-4) in degrees, which acos of the dot product rounds to 0.
    EXPECT_NEAR(Vec3::Angle(Vec3{1, 1e-4f, 0}, Vec3::Right()), 0.00572958f, 1e-6f);
}

TEST(Vec3Test, HelpersHandleZeroAndLimits) {
    EXPECT_EQ(Vec3::Normalized(Vec3::Zero()), Vec3::Zero());
    EXPECT_TRUE(Near(Vec3::Normalized({3, 0, 4}), {0.6f, 0, 0.8f}));
    EXPECT_FLOAT_EQ(Vec3::Distance({1, 1, 1}, {4, 1, 5}), 5);
    // The distance is 5, so a step of 2 covers 2 / 5 of it: (3, 0, 4) * 0.4 = (1.2, 0, 1.6).
    EXPECT_TRUE(Near(Vec3::MoveTowards({0, 0, 0}, {3, 0, 4}, 2), {1.2f, 0, 1.6f}));
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {3, 0, 4}, 10), (Vec3{3, 0, 4}));
    // The normal has length 2 on purpose. The part removed is n * (v.n) / (n.n) = (0, 2, 0) * 4 /
    // 4, leaving (1, 0, 3); without the division y would be -6.
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3}));
    // A zero normal defines no plane, so the vector comes back unchanged.
    EXPECT_EQ(Vec3::ProjectOnPlane({1, 2, 3}, Vec3::Zero()), (Vec3{1, 2, 3}));
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), (Vec3{10, 0, 0}));
    EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), (Vec3{15, 0, 0}));
    EXPECT_EQ(Vec3::Scale({1, 2, 3}, {2, -1, 0.5f}), (Vec3{2, -2, 1.5f}));
}

TEST(Vec3Test, SmoothDampApproachesAlongTheLineAndStopsOnTarget) {
    Vec3 target{10, -5, 2}, value{}, velocity{};
    float previous = Vec3::Distance(value, target);
    for (int frame = 0; frame < 180; ++frame) {
        value = Vec3::SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
        float distance = Vec3::Distance(value, target);
        // The distance may never grow from one frame to the next, which excludes passing the
        // target and coming back.
        ASSERT_LE(distance, previous) << "frame " << frame;
        previous = distance;
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));

    // The velocity points straight at the target below and is 100 times that offset, so one step
    // of 0.1 s would overshoot about tenfold.
    velocity = Vec3{100, -50, 20};
    EXPECT_EQ(Vec3::SmoothDamp(Vec3::Zero(), Vec3{1, -0.5f, 0.2f}, velocity, 1, 0.1f), (Vec3{1, -0.5f, 0.2f}));
    EXPECT_EQ(velocity, Vec3::Zero());
}

// ---- Quat ----

TEST(QuatTest, NinetyDegreeTurnsAboutEachAxis) {
    // Turning in by euler must give out.
    struct Case {
        Vec3 euler, in, out;
    };
    for (Case c : {
             Case{{0, 90, 0}, Vec3::Forward(), Vec3::Right()},  // yaw right
             Case{{0, 90, 0}, Vec3::Right(), Vec3::Back()},
             Case{{90, 0, 0}, Vec3::Forward(), Vec3::Down()},  // pitch nose down
             Case{{90, 0, 0}, Vec3::Up(), Vec3::Forward()},
             Case{{0, 0, 90}, Vec3::Right(), Vec3::Up()},  // roll
             Case{{0, 0, 90}, Vec3::Up(), Vec3::Left()},
             Case{{0, -90, 0}, Vec3::Forward(), Vec3::Left()},
             // Order: roll first, then pitch, then yaw. Any other order gives a different answer.
             Case{{90, 90, 0}, Vec3::Forward(), Vec3::Down()},
             Case{{0, 90, 90}, Vec3::Right(), Vec3::Up()},
             Case{{90, 0, 90}, Vec3::Right(), Vec3::Forward()},
         }) {
        // The mixed cases tell the orders apart. For {0, 90, 90}, roll first takes Right to Up and
        // yaw leaves it there; yaw first would give Back, which roll cannot move.
        EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.in, c.out)) << "Euler" << c.euler << " * " << c.in;
    }
    // The axis is not of unit length, so it has to be normalised before use.
    EXPECT_TRUE(Near(Quat::AngleAxis(90, {0, 5, 0}) * Vec3::Forward(), Vec3::Right()));
    EXPECT_EQ(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity());
}

TEST(QuatTest, EulerAnglesRoundTrip) {
    // The inputs are already in the form that is read back: angles from 0 up to 360, with pitch
    // within 90 degrees of level. That is why the same triple can be expected.
    for (Vec3 angles : {Vec3{0, 0, 0}, Vec3{30, 45, 60}, Vec3{10, 200, 300}, Vec3{350, 10, 5}, Vec3{80, 270, 10},
                        Vec3{300, 120, 45}, Vec3{275, 359, 181}, Vec3{89, 15, 30}, Vec3{0, 0, 359.5f}}) {
        Vec3 back = Quat::EulerAngles(Quat::Euler(angles));
        EXPECT_TRUE(SameAngles(back, angles, 1e-3f)) << "from " << angles;
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            // The range is half open: a full turn must be reported as 0.
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(QuatTest, EulerAnglesCanonicalisesEquivalentTriples) {
    struct Case {
        Vec3 in, out;
    };
    // At a vertical pitch yaw and roll turn about the same line, so only one number survives and
    // roll reads 0: 30 - 20 = 10 looking down, 30 + 20 = 50 looking up.
    for (Case c : {
             Case{{180, 0, 0}, {0, 180, 180}},  // pitch past vertical reads back as a half turn
             Case{{-30, -45, 370}, {330, 315, 10}},
             Case{{90, 30, 20}, {90, 10, 0}},    // looking straight down: yaw - roll is what counts
             Case{{270, 30, 20}, {270, 50, 0}},  // straight up: yaw + roll
         }) {
        Vec3 back = Quat::EulerAngles(Quat::Euler(c.in));
        EXPECT_TRUE(SameAngles(back, c.out, 1e-3f)) << "from " << c.in;
        // Besides matching the expected triple, the angles read back must rebuild the original
        // rotation.
        EXPECT_TRUE(SameRotation(Quat::Euler(back), Quat::Euler(c.in), 1e-5f)) << "from " << c.in;
    }
}

TEST(QuatTest, LookRotationMatchesTheEquivalentEulerTurn) {
    struct Case {
        Vec3 forward, up, euler;
    };
    // Forward need not be of unit length. With forward kept and up set to Right, only roll
    // remains: 90 would take Up to Left, so 270 takes it to Right.
    for (Case c : {
             Case{Vec3::Right(), Vec3::Up(), {0, 90, 0}},
             Case{Vec3::Back(), Vec3::Up(), {0, 180, 0}},
             Case{Vec3::Left() * 4, Vec3::Up(), {0, 270, 0}},
             Case{Vec3::Down(), Vec3::Forward(), {90, 0, 0}},
             Case{Vec3::Up(), Vec3::Back(), {270, 0, 0}},
             Case{Vec3::Forward(), Vec3::Right(), {0, 0, 270}},
             Case{Vec3::Forward(), Vec3::Up(), {0, 0, 0}},
         }) {
        EXPECT_TRUE(SameRotation(Quat::LookRotation(c.forward, c.up), Quat::Euler(c.euler)))
            << "forward " << c.forward << " up " << c.up;
    }

    Vec3 dir{3, 2, -1};
    Quat q = Quat::LookRotation(dir);
    EXPECT_TRUE(Near(q * Vec3::Forward(), Vec3::Normalized(dir)));
    // With the default up direction the turn adds no roll, so the right axis stays horizontal and
    // the up axis does not tip over.
    EXPECT_NEAR((q * Vec3::Right()).y, 0, kTol);  // stays level
    EXPECT_GT((q * Vec3::Up()).y, 0);

    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    // Only the forward direction is checked, because roll is not determined when the up hint is
    // parallel to it.
    EXPECT_TRUE(Near(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up()));  // up parallel
}

TEST(QuatTest, SlerpAndLerpFollowTheShortArc) {
    Quat quarter = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), quarter, 0.5f), Quat::Euler(0, 45, 0)));
    // At a quarter of the way slerp and normalised lerp differ by almost a degree.
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), quarter, 0.25f), Quat::Euler(0, 22.5f, 0)));
    // Close to half a turn, just before the short way round would switch sides.
    EXPECT_TRUE(
        SameRotation(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 170, 0), 0.5f), Quat::Euler(0, 85, 0)));
    // t is clamped at both ends: 2 gives the end rotation and -1 the start.
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), quarter, 2), quarter));
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), quarter, -1), Quat::Identity()));
    // The same rotation as quarter with the opposite sign. Without a sign flip the interpolation
    // would take the 270-degree way round and be at -135 halfway.
    Quat negated{-quarter.x, -quarter.y, -quarter.z, -quarter.w};
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), negated, 0.5f), Quat::Euler(0, 45, 0)));

    // At the midpoint normalised lerp and slerp agree by symmetry, so 45 is expected here as well.
    EXPECT_TRUE(SameRotation(Quat::Lerp(Quat::Identity(), negated, 0.5f), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quat::Lerp(Quat::Identity(), quarter, 3), quarter));
}

TEST(QuatTest, RotateTowardsCapsTheTurn) {
    Quat target = Quat::Euler(0, 90, 0);
    Quat step = Quat::RotateTowards(Quat::Identity(), target, 30);
    EXPECT_TRUE(SameRotation(step, Quat::Euler(0, 30, 0)));
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), step), 30, 1e-3f);
    // The cap is larger than the 90 degrees left, so the target is returned exactly.
    EXPECT_EQ(Quat::RotateTowards(Quat::Identity(), target, 120), target);
    EXPECT_TRUE(
        SameRotation(Quat::RotateTowards(Quat::Identity(), Quat::Euler(0, 270, 0), 30), Quat::Euler(0, -30, 0)));
    // A negative cap turns away from the target. In the case above, 270 is reached the short way,
    // so the step is -30 as well.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(Quat::Identity(), target, -30), Quat::Euler(0, -30, 0)));
}

TEST(QuatTest, FromToInverseAngleAndComposition) {
    EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::Forward(), Vec3::Right()) * Vec3::Forward(), Vec3::Right()));
    EXPECT_TRUE(Near(Quat::FromToRotation({0, 0, 5}, {0, 3, 0}) * Vec3::Forward(), Vec3::Up()));
    // Opposite vectors have a zero cross product, so an axis must be chosen separately. Two pairs
    // are tried because one fixed axis could be parallel to either of them.
    EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::Forward(), Vec3::Back()) * Vec3::Forward(), Vec3::Back()));
    EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::Right(), Vec3::Left()) * Vec3::Right(), Vec3::Left()));
    EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());

    Quat q = Quat::Euler(30, 45, 60);
    Vec3 v{1, -2, 3};
    EXPECT_TRUE(Near(Quat::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quat::Inverse(q), Quat::Identity()));
    // This quaternion has length 2. Its conjugate alone would give a product with w = 4; the
    // inverse must also divide by the squared length, 4.
    EXPECT_TRUE(SameRotation(Quat::Inverse(Quat{0, 0, 2, 0}) * Quat{0, 0, 2, 0}, Quat::Identity()));

    Quat p = Quat::Euler(-10, 80, 5);
    // p * q applies q first and then p. The tolerance is looser because rounding builds up over
    // several products.
    EXPECT_TRUE(Near((p * q) * v, p * (q * v), 1e-4f));

    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0)), 20, 1e-3f);
    // q and -q are the same rotation, so the angle between them is 0 and not a full turn.
    EXPECT_NEAR(Quat::Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0, 1e-3f);
    EXPECT_EQ(Quat::Normalized(Quat{0, 0, 0, 0}), Quat::Identity());
}

// ---- Mat4 ----

TEST(Mat4Test, TrsScalesThenRotatesThenMoves) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
    // Forward (0, 0, 1) is scaled to (0, 0, 2), yawed to (2, 0, 0) and moved to (3, 2, 3).
    // TransformVector on the next line leaves out the move.
    EXPECT_TRUE(Near(m.TransformPoint(Vec3::Forward()), {3, 2, 3}));
    EXPECT_TRUE(Near(m.TransformVector(Vec3::Forward()), {2, 0, 0}));
    EXPECT_EQ(m.m[12], 1);  // column-major: translation in the last column
    EXPECT_EQ(m.m[13], 2);
    EXPECT_EQ(m.m[14], 3);

    Quat q = Quat::Euler(30, 45, 60);
    // Matrices apply from right to left. The uneven scale matters: with equal factors, swapping
    // rotation and scale would go unnoticed.
    Mat4 product = Mat4::Translate({1, 2, 3}) * Mat4::Rotate(q) * Mat4::Scale({2, 3, 0.5f});
    Mat4 trs = Mat4::TRS({1, 2, 3}, q, {2, 3, 0.5f});
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], trs.m[i], kTol) << "element " << i;
    EXPECT_TRUE(Near(Mat4::Rotate(q).TransformVector({1, -2, 3}), q * Vec3{1, -2, 3}));
}

TEST(Mat4Test, InverseUndoesGeneralMatrices) {
    Mat4 trs = Mat4::TRS({1, 2, 3}, Quat::Euler(30, 45, 60), {2, 3, 0.5f});
    EXPECT_TRUE(NearIdentity(trs * Mat4::Inverse(trs), 1e-5f));
    EXPECT_TRUE(NearIdentity(Mat4::Inverse(trs) * trs, 1e-5f));

    // Not affine: the bottom row of a projection is not 0 0 0 1.
    Mat4 viewProj = Mat4::Perspective(60, 1.5f, 0.1f, 100) * Mat4::LookAt({3, 4, -5}, {0, 1, 0});
    // Looser than above, since the near and far distances put elements of very different size into
    // the matrix.
    EXPECT_TRUE(NearIdentity(viewProj * Mat4::Inverse(viewProj), 1e-4f));

    // Scaling x by 0 cannot be undone; the inverse is defined as all zeros instead of infinities.
    Mat4 singular = Mat4::Inverse(Mat4::Scale({0, 1, 1}));
    for (float e : singular.m) EXPECT_EQ(e, 0);
}

TEST(Mat4Test, ProjectionsMapTheViewVolumeToClipSpace) {
    Mat4 p = Mat4::Perspective(90, 2, 0.5f, 50);
    // The camera looks along -Z: the near plane at -0.5 maps to depth -1 and the far plane at -50
    // to +1. TransformPoint has to divide by w for this to hold.
    EXPECT_TRUE(Near(p.TransformPoint({0, 0, -0.5f}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.TransformPoint({0, 0, -50}), {0, 0, 1}, 1e-4f));
    // Top-right corner of the near plane: tan(45) * 0.5 high, twice that wide.
    EXPECT_TRUE(Near(p.TransformPoint({1, 0.5f, -0.5f}), {1, 1, -1}));

    Mat4 o = Mat4::Ortho(-2, 2, -1, 1, 0.1f, 10);
    // Two opposite corners of the box, near top right and far bottom left, fix the scale and
    // offset of all three axes.
    EXPECT_TRUE(Near(o.TransformPoint({2, 1, -0.1f}), {1, 1, -1}));
    EXPECT_TRUE(Near(o.TransformPoint({-2, -1, -10}), {-1, -1, 1}));
}

TEST(Mat4Test, LookAtKeepsTheWorldUnmirrored) {
    Mat4 v = Mat4::LookAt({0, 0, -5}, Vec3::Zero());
    // The eye looks along world +Z, but view space looks along -Z, so the origin 5 units ahead has
    // z = -5. The next two lines show that x and y are not flipped.
    EXPECT_TRUE(Near(v.TransformPoint(Vec3::Zero()), {0, 0, -5}));
    EXPECT_TRUE(Near(v.TransformPoint(Vec3::Right()), {1, 0, -5}));
    EXPECT_TRUE(Near(v.TransformPoint(Vec3::Up()), {0, 1, -5}));

    // Standing at +X looking back at the origin, world Forward is on the camera's right.
    Mat4 side = Mat4::LookAt({5, 0, 0}, Vec3::Zero());
    EXPECT_TRUE(Near(side.TransformPoint(Vec3::Forward()), {1, 0, -5}));

    // Through the projection: one unit in front of the eye is the near plane, right stays right.
    Mat4 clip = Mat4::Perspective(60, 1, 1, 100) * v;
    EXPECT_TRUE(Near(clip.TransformPoint({0, 0, -4}), {0, 0, -1}));
    EXPECT_GT(clip.TransformPoint({0.1f, 0, 0}).x, 0);
    EXPECT_GT(clip.TransformPoint({0, 0.1f, 0}).y, 0);
}

// ---- Random ----

std::vector<float> Draws(uint32_t seed) {
    // Seeding here makes the list depend on the seed alone, whatever was drawn earlier.
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        // Integers below 1000 are exact as floats, so the lists can be compared for equality. The
        // three kinds of draw are mixed to show that they replay together.
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::Value());
    }
    return out;
}

TEST(RandomTest, InitStateReplaysTheSameSequence) {
    std::vector<float> first = Draws(99);
    EXPECT_EQ(Draws(99), first);
    EXPECT_NE(Draws(100), first);
    // The generator is global, so the default seed is restored for whatever test runs next.
    Random::InitState(Random::kDefaultSeed);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        // The integer form excludes its upper end: only -1, 0 and 1 may appear, and the set below
        // shows that each of them does.
        int r = Random::Range(-1, 2);
        ASSERT_GE(r, -1);
        ASSERT_LT(r, 2);
        seen.insert(r);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));

    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 3), 7);

    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range, 2^32 - 1, does not fit in a signed int, so computing it that
        // way would overflow. Both signs must turn up in the results.
        int r = Random::Range(INT_MIN, INT_MAX);
        ASSERT_NE(r, INT_MAX);
        negative |= r < 0;
        positive |= r > 0;
    }
    EXPECT_TRUE(negative && positive);

    float sum = 0;
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        // Unlike the integer form, the float form accepts its ends in either order and may return
        // both of them.
        float g = Random::Range(3.0f, 2.0f);
        ASSERT_GE(g, 2.0f);
        ASSERT_LE(g, 3.0f);
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 2000 uniform draws has a standard error of about 0.0065, so 0.03 leaves more
    // than four times that; the fixed seed makes the result repeatable.
    EXPECT_NEAR(sum / 2000, 0.5f, 0.03f);
    Random::InitState(Random::kDefaultSeed);
}

}  // namespace
