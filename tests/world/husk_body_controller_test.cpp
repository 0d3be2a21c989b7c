/*
 * Runs the monster through chase, capture, relocation and death on a small floor, and reads the
 * outcome from its agent, its playing clip, the two result panels and the log. Switching the
 * monster on starts its clock: a first chase step after 2 s, then one every 5 s, each aiming at
 * where the player stands at that moment. Touching the player shows the failure panel, and
 * reaching the death point shows the completion panel. Relocation and death run on delays of their
 * own beside the chase, so many checks sit just before or just after the moment a step is due.
 */
#include <gtest/gtest.h>

#include <memory>

#include "flow/GameManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/ClipTransition.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/CanvasGroup.h"
#include "support/EngineFixture.h"
#include "world/husk_body_controller.h"

namespace tether::testing {
namespace {

// A floor, a player with a character controller, and the monster with its
// collider, agent and clips. The chapter controller is only a holder of the
// player and the two panels (its object never starts).
class MonsterTest : public EngineFixture {
  protected:
    // Objects with colliders are set up while switched off, so their components become active with
    // their final values. The floor's top is at y -0.5 + 0.5 = 0, level with the monster's origin.
    // Player and monster stand 16 units apart along z.
    MonsterTest() {
        GameObject& floor = object("Floor");
        floor.setActive(false);
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = {40, 1, 40};
        floor.setActive(true);

        player.setActive(false);
        player.setTag("Player");
        player.transform().setPosition({0, 1, 8});
        player.addComponent<CharacterController>();
        player.setActive(true);

        GameObject& holder = object("GameManager");
        holder.setActive(false);
        auto& gm = holder.addComponent<GameManager>();
        gm.Player = &player;
        gm.GameComplete = &panel("GameComplete");
        gm.GameFailed = &panel("GameFailed");
        // Set by hand because the holder stays off; the monster reaches the player and the panels
        // through this static pointer.
        GameManager::instance = &gm;

        for (auto* clip : {&idle, &walk, &death})
            *clip = std::make_unique<ClipTransition>();
        idle->clip = "idle";
        walk->clip = "walk";
        walk->loop = true;
        death->clip = "death";
        death->length = 3;

        // The constructor never switches the monster on again. Each test does so itself, after
        // adding what it needs, and its timings count from there.
        monster.setActive(false);
        monster.transform().setPosition({0, 0, -8});
        auto& body = monster.addComponent<CapsuleCollider>();
        body.center = {0, 1, 0};
        agent = &monster.addComponent<NavMeshAgent>();
        agent->speed = 4;
        anim = &monster.addComponent<AnimationPlayer>();
        husk = &monster.addComponent<husk_body_controller>();
        husk->agent = agent;
        husk->animator = anim;
        // The component gets plain pointers while the fixture keeps ownership, so the clips must
        // exist for as long as the monster is stepped.
        husk->idle = idle.get();
        husk->walk = walk.get();
        husk->death = death.get();
    }
    // Clears the static pointer so that the next test does not find this test's manager.
    ~MonsterTest() override { GameManager::instance = nullptr; }

    // Panels start invisible and let input through, so blocksRaycasts turning true is the sign
    // that one has been shown.
    GameObject& panel(const char* name) {
        GameObject& p = object(name);
        auto& g = p.addComponent<CanvasGroup>();
        g.alpha = 0;
        g.blocksRaycasts = false;
        return p;
    }
    // Looks the panel up from the scene root by name. The result is dereferenced unchecked, so the
    // panel must have been created with panel() first.
    CanvasGroup& group(const char* name) {
        return *engine.findPath(std::string("/") + name)->getComponent<CanvasGroup>();
    }

    GameObject& player = object("Player");
    GameObject& monster = object("Monster");
    std::unique_ptr<ClipTransition> idle, walk, death;
    NavMeshAgent* agent = nullptr;
    AnimationPlayer* anim = nullptr;
    husk_body_controller* husk = nullptr;
};

TEST_F(MonsterTest, StandsIdleForTwoSecondsThenChasesWhereThePlayerWas) {
    monster.setActive(true);
    stepSeconds(2); // it starts in the first frame: its first step is due 2 s later
    EXPECT_TRUE(anim->isPlaying(*idle));
    EXPECT_FALSE(agent->hasPath());
    // This one extra frame reaches the first chase step, which switches from idle to walk and sets
    // the destination.
    stepFrames(1);
    EXPECT_TRUE(anim->isPlaying(*walk));
    ASSERT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->destination().z, 8, 1e-4f);

    player.transform().setPosition({6, 1, 8}); // the monster keeps to the old spot...
    // The second step is due 5 s after the first: 2 s in, the destination still has x 0, and the 3
    // s that follow bring the new x of 6.
    stepSeconds(2);
    EXPECT_NEAR(agent->destination().x, 0, 1e-4f);
    stepSeconds(3); // ...until the next step, 5 s after the first
    EXPECT_NEAR(agent->destination().x, 6, 1e-4f);
}

TEST_F(MonsterTest, TouchingThePlayerFailsTheChapterAndStopsTheChase) {
    monster.setActive(true);
    // The first step comes at 2 s and 16 units at speed 4 take about 4 s, so the touch falls
    // around 6 s and 8 s leave some room.
    stepSeconds(8);
    EXPECT_EQ(log.count("Mission Failed"), 1);
    EXPECT_TRUE(group("GameFailed").blocksRaycasts);
    EXPECT_FALSE(group("GameComplete").blocksRaycasts);
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(husk->isChasing());
    EXPECT_TRUE(anim->isPlaying(*idle));
    const Vec3 caught = monster.transform().position();
    // Longer than the 5 s between chase steps, so at least one falls in this span and would move
    // the monster if it still acted.
    stepSeconds(6); // chase steps keep coming but do nothing
    EXPECT_EQ(monster.transform().position(), caught);
    EXPECT_EQ(log.count("Mission Failed"), 1);
}

TEST_F(MonsterTest, DeathPointCompletesTheChapterOnce) {
    GameObject& deathPoint = object("DeathPoint");
    deathPoint.transform().setPosition({10, 0, -10});
    deathPoint.transform().setEulerAngles({0, 90, 0});
    monster.setActive(true);
    stepFrames(1);
    husk->SetSpecificPosition(&deathPoint.transform());
    // The agent goes off at once, well before the monster is placed, so it cannot steer during the
    // delay.
    EXPECT_FALSE(agent->enabled());
    // Placement and completion come 0.4 s after the call: not yet at 0.38 s, done at 0.42 s.
    stepSeconds(0.38);
    EXPECT_FALSE(group("GameComplete").blocksRaycasts);
    stepSeconds(0.04);
    EXPECT_TRUE(group("GameComplete").blocksRaycasts);
    EXPECT_TRUE(anim->isPlaying(*death));
    EXPECT_NEAR(monster.transform().position().x, 10, 1e-4f);
    EXPECT_NEAR(monster.transform().eulerAngles().y, 90, 0.01f);

    // The flag is cleared by hand because a second completion would set it again, and nothing else
    // here would reveal one.
    group("GameComplete").blocksRaycasts = false;
    husk->SetSpecificPosition(&deathPoint.transform()); // death is playing: no second completion
    stepSeconds(1);
    EXPECT_FALSE(group("GameComplete").blocksRaycasts);
    // The chase's first step was due 2 s after the start, so it falls within this wait and must
    // leave the dead monster in place.
    stepSeconds(5); // and it does not chase
    EXPECT_NEAR(monster.transform().position().x, 10, 1e-4f);
}

TEST_F(MonsterTest, RelocationWalksAgainAfterEightTenthsOfASecond) {
    GameObject& point = object("Point");
    point.transform().setPosition({-10, 0, 0});
    monster.setActive(true);
    stepFrames(1);
    husk->SetSpecificPosition2(&point.transform());
    // Relocation has two delays of 0.4 s: the first ends with the monster at the point and its
    // agent still off, the second with the agent on and walking.
    stepSeconds(0.42);
    EXPECT_NEAR(monster.transform().position().x, -10, 1e-4f);
    EXPECT_FALSE(agent->enabled());
    stepSeconds(0.4);
    EXPECT_TRUE(agent->enabled());
    EXPECT_TRUE(husk->isChasing());
    EXPECT_TRUE(anim->isPlaying(*walk));
    EXPECT_TRUE(agent->hasPath()); // retargeted at once, before the first beat
}

TEST_F(MonsterTest, ARelocationEndingAfterADeathBringsTheMonsterBack) {
    GameObject& point = object("Point");
    point.transform().setPosition({-10, 0, 0});
    GameObject& deathPoint = object("DeathPoint");
    deathPoint.transform().setPosition({10, 0, -10});
    monster.setActive(true);
    stepFrames(1);
    husk->SetSpecificPosition2(&point.transform());
    // Neither call cancels the other. Counted from the relocation, the monster is moved to x -10
    // at 0.4 s, placed at x 10 by the death at 0.2 + 0.4 = 0.6 s, and set walking by the
    // relocation at 0.8 s. The checks fall at 0.62 s and 0.82 s.
    stepSeconds(0.2);
    husk->SetSpecificPosition(&deathPoint.transform());
    stepSeconds(0.42); // the relocation moved it, then the death placed it and completed
    EXPECT_TRUE(group("GameComplete").blocksRaycasts);
    EXPECT_TRUE(anim->isPlaying(*death));
    EXPECT_NEAR(monster.transform().position().x, 10, 1e-4f);
    EXPECT_FALSE(agent->enabled());
    stepSeconds(0.2); // the relocation's last step: walking again from the death point
    EXPECT_TRUE(agent->enabled());
    EXPECT_TRUE(husk->isChasing());
    EXPECT_TRUE(anim->isPlaying(*walk));
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(MonsterTest, DisablingCancelsTheChaseForGood) {
    monster.setActive(true);
    stepFrames(1);
    // Disabling ends the repeating chase, and enabling does not start it again. The 8 s below
    // cover the steps that would have come at 2 s and 7 s.
    husk->setEnabled(false);
    husk->setEnabled(true);
    stepSeconds(8);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(anim->isPlaying(*idle));

    // Only a relocation still sets a destination, once.
    GameObject& point = object("Point");
    point.transform().setPosition({-10, 0, 0});
    husk->SetSpecificPosition2(&point.transform());
    // Past the relocation's 0.8 s, when it aims once at the player, who is still at x 0 and z 8.
    stepSeconds(0.82);
    ASSERT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->destination().z, 8, 1e-4f);
    player.transform().setPosition({6, 1, 8});
    // 11 s would hold two chase steps 5 s apart; the destination staying at x 0 shows that none
    // ran.
    stepSeconds(11);
    EXPECT_NEAR(agent->destination().x, 0, 1e-4f);
}

// The touch has no guard: each new contact fails the chapter again, also
// once the monster lies dead at its death point.
TEST_F(MonsterTest, EveryTouchFailsAgainEvenOfTheDeadMonster) {
    monster.setActive(true);
    stepSeconds(8);
    ASSERT_EQ(log.count("Mission Failed"), 1);
    const Vec3 at = monster.transform().position();
    // The gap must end the contact first, since only a new one counts. At 6 units the two are
    // apart, at 0.9 they touch.
    player.transform().setPosition({at.x, 1, at.z + 6}); // away...
    stepSeconds(0.2);
    player.transform().setPosition({at.x, 1, at.z + 0.9f}); // ...and into it again
    stepSeconds(0.2);
    EXPECT_EQ(log.count("Mission Failed"), 2);

    GameObject& deathPoint = object("DeathPoint");
    deathPoint.transform().setPosition({10, 0, -10});
    husk->SetSpecificPosition(&deathPoint.transform());
    // Past the 0.4 s delay, so the monster already lies at the death point and plays its death
    // clip.
    stepSeconds(0.5);
    ASSERT_TRUE(anim->isPlaying(*death));
    // Again 0.9 from the monster, now at z -10. The log count adds up over the whole test, so this
    // third touch makes it 3.
    player.transform().setPosition({10, 1, -9.1f});
    stepSeconds(0.2);
    EXPECT_EQ(log.count("Mission Failed"), 3);
    EXPECT_TRUE(anim->isPlaying(*idle)) << "the touch plays idle over death";
}

TEST_F(MonsterTest, HandHitOnlyLogs) {
    monster.setActive(true);
    stepFrames(1);
    husk->OnHandHit();
    EXPECT_EQ(log.count("Player Hand Hit Monster Apply Damage"), 1);
    // isChasing() is already true here, one frame after the start and well before the first step
    // sets the monster walking, so it does not mean that the monster is moving.
    EXPECT_TRUE(husk->isChasing());
}

} // namespace
} // namespace tether::testing
