/*
 * Checks how the animation player blends, times and stops clips. A test builds transitions, plays
 * them on one door object and steps frames of 0.02 s, then reads weight and time from the state
 * the player keeps for each transition.
 */
#include <memory>
#include <vector>

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/ClipTransition.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

class AnimationPlayerTest : public EngineFixture {
  protected:
    // Held by pointer, so the references given out by make() stay valid when the vector grows.
    std::vector<std::unique_ptr<ClipTransition>> clips;
    ClipTransition& make(const char* clip, float length, float fade, bool loop) {
        ClipTransition& t = *clips.emplace_back(std::make_unique<ClipTransition>());
        t.clip = clip;
        t.length = length;
        t.fadeDuration = fade;
        t.loop = loop;
        return t;
    }
    GameObject& door = object("Door");
    AnimationPlayer& player = door.addComponent<AnimationPlayer>();
};

TEST_F(AnimationPlayerTest, CrossFadeFromAPartialWeightIsShorter) {
    ClipTransition& idle = make("idle", 1, 0.5f, true);
    ClipTransition& walk = make("walk", 1, 0.5f, true);
    player.play(idle);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(player.state(idle)->weight(), 1);

    player.play(walk);
    // A fade of 0.5 s moves a weight by 2 per second, so 0.2 s takes walk from 0 to 0.4 and idle
    // from 1 to 0.6.
    stepSeconds(0.2);
    EXPECT_NEAR(player.state(walk)->weight(), 0.4f, 1e-4);
    EXPECT_NEAR(player.state(idle)->weight(), 0.6f, 1e-4);
    EXPECT_TRUE(player.isPlaying(walk));
    EXPECT_FALSE(player.isPlaying(idle)); // fading out is not playing
    const double idleTime = player.state(idle)->time();

    // Back to idle from 0.6: the fixed fade speed brings it to 1 in 0.2 s,
    // and it goes on from where it was instead of restarting.
    player.play(idle);
    EXPECT_EQ(player.state(idle)->time(), idleTime);
    stepSeconds(0.2);
    EXPECT_NEAR(player.state(idle)->weight(), 1, 1e-4);
    EXPECT_NEAR(player.state(walk)->weight(), 0, 1e-4);
    stepFrames(1);
    // Faded out: stopped, so the next play starts it from its beginning.
    player.play(walk);
    EXPECT_EQ(player.state(walk)->time(), 0);
}

TEST_F(AnimationPlayerTest, NormalisedTimeCallbackFiresOnceWhenPassed) {
    struct Case {
        const char* name;
        bool loop;
    };
    for (Case c : {Case{"one-shot", false}, Case{"looping", true}}) {
        SCOPED_TRACE(c.name);
        ClipTransition& open = make("open", 1, 0, c.loop);
        int calls = 0;
        int64_t firedAt = 0;
        const int64_t begin = engine.frameCount();
        // The callback is set on the state that play() returns, at a fraction of the clip's length
        // and not in seconds.
        player.play(open).setCallback(0.75f, [&] {
            ++calls;
            firedAt = engine.frameCount();
        });
        stepSeconds(3);
        // In 3 s the looping clip passes the mark at 0.75, 1.75 and 2.75 s, yet the callback runs
        // for the first pass alone.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(firedAt - begin, 38); // 0.75 s of 0.02 s frames falls inside the 38th
        player.stop();
    }
}

TEST_F(AnimationPlayerTest, AFinishedOneShotClipStillCountsAsPlaying) {
    ClipTransition& open = make("open", 0.5f, 0, false);
    ClipTransition& other = make("other", 1, 0, false);
    EXPECT_FALSE(player.isPlaying(open));
    player.play(open);
    stepSeconds(1);
    EXPECT_TRUE(player.isPlaying(open));
    // Time runs on past the end: 1 s over a 0.5 s clip gives 2. Code that waits for the end must
    // look at this value, since isPlaying stays true until another clip or stop().
    EXPECT_NEAR(player.normalisedTime(), 2, 1e-4);
    EXPECT_EQ(player.currentClip(), "open");
    player.play(other);
    EXPECT_FALSE(player.isPlaying(open));
    player.stop();
    EXPECT_FALSE(player.isPlaying(other));
}

TEST_F(AnimationPlayerTest, ADisabledPlayerHoldsItsTime) {
    ClipTransition& walk = make("walk", 1, 0, true);
    player.play(walk);
    stepFrames(10);
    player.setEnabled(false);
    stepFrames(10);
    // Ten enabled frames give 0.2 s and the ten disabled ones add nothing, so the clip later
    // resumes at 0.2 and reaches 0.4.
    EXPECT_NEAR(player.state(walk)->time(), 0.2, 1e-9);
    player.setEnabled(true);
    stepFrames(10);
    EXPECT_NEAR(player.state(walk)->time(), 0.4, 1e-9);
}

} // namespace
} // namespace tether::testing
