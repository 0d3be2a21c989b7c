/*
 * Checks a spline measured by length, a follower that travels along it over time, and a renderer
 * that draws part of it. The tests share one straight rope built by the fixture, so expected
 * positions can be read off the z axis. The follower test moves the engine clock with stepSeconds
 * and counts the events raised at either end.
 */
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineRenderer.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

class SplineTest : public EngineFixture {
  protected:
    GameObject& rope = object("Rope");
    SplineComputer& spline = rope.addComponent<SplineComputer>();
    // Segments of 4 and 6 make a length of 10 with the middle point off centre. Halfway by length
    // is z = 5, while halfway by point index would be z = 4.
    SplineTest() { spline.setPoints({Vec3(0, 0, 0), Vec3(0, 0, 4), Vec3(0, 0, 10)}); }
};

TEST_F(SplineTest, EvaluatesByLengthAlongTheWorldPoints) {
    EXPECT_NEAR(spline.length(), 10, 1e-3);
    EXPECT_EQ(spline.evaluate(0), Vec3(0, 0, 0));
    EXPECT_EQ(spline.evaluate(1), Vec3(0, 0, 10));
    EXPECT_NEAR(spline.evaluate(0.5f).z, 5, 0.05);
    // Points written directly are measured again.
    spline.points.back() = Vec3(0, 0, 20);
    EXPECT_NEAR(spline.length(), 20, 1e-2);
}

TEST_F(SplineTest, FollowerReachingTheBeginningRaisesOneCallPerSubscription) {
    auto& tip = object("Tip");
    auto& follower = tip.addComponent<SplineFollower>();
    follower.spline = &spline;
    follower.direction = SplineDirection::Backward;
    follower.followSpeed = 20;
    follower.percent = 1;
    int calls = 0, ends = 0;
    int owner = 0;
    follower.onBeginningReached.subscribe(&owner, [&] { ++calls; });
    follower.onBeginningReached.subscribe(&owner, [&] {
        ++calls;
        follower.onBeginningReached.unsubscribe(&owner); // counts from the next firing
    });
    follower.onEndReached.subscribe(&owner, [&] { ++ends; });
    follower.follow = true;
    stepSeconds(0.5); // 10 units at 20 per second
    // Both subscriptions share one owner, and each got its call although the second removed one of
    // them during the firing. One unsubscribe takes away a single subscription, hence the 1 left
    // here.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(follower.onBeginningReached.count(), 1u);
    EXPECT_EQ(tip.transform().position(), Vec3(0, 0, 0));
    stepSeconds(0.5); // resting at the beginning raises nothing more
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ends, 0);

    EXPECT_TRUE(follower.onBeginningReached.unsubscribe(&owner));
    EXPECT_FALSE(follower.onBeginningReached.unsubscribe(&owner));
    follower.direction = SplineDirection::Forward;
    stepSeconds(0.5);
    EXPECT_EQ(ends, 1);
}

TEST_F(SplineTest, RendererDrawsOnlyItsClipRange) {
    auto& renderer = rope.addComponent<SplineRenderer>();
    renderer.spline = &spline;
    std::vector<Vec3> drawn;
    renderer.clipTo = 0.5f;
    renderer.drawnPoints(drawn);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), Vec3(0, 0, 0));
    EXPECT_NEAR(drawn.back().z, 5, 0.05);
    renderer.clipTo = 0;
    // drawn still holds the points of the first call, so finding it empty also shows that
    // drawnPoints clears it.
    renderer.drawnPoints(drawn);
    EXPECT_TRUE(drawn.empty());
}

} // namespace
} // namespace tether::testing
