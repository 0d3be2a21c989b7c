#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/reflect/SceneEvent.h"
#include "platform/reflect/TypeRegistry.h"
#include "support/EngineFixture.h"
#include "world/Elvator.h"

namespace tether::testing {
namespace {

class ElvatorTest : public EngineFixture {
  protected:
    ElvatorTest() {
        player.setTag("Player");
        player.transform().setPosition({0, 1, 0});
        car.setActive(false);
        elevator.Mesh = &car;
        car.setActive(true);
        stepFrames(1);
    }
    GameObject& hall = object("Hall");
    GameObject& player = object("Player", &hall);
    GameObject& car = object("Car");
    Elvator& elevator = car.addComponent<Elvator>();
    float height() const { return car.transform().position().y; }
};

TEST_F(ElvatorTest, EveryRideTakesTwoSecondsFromWhereTheCarIs) {
    std::vector<std::string> arrivals;
    elevator.onFloorNeg2.addListener(
        [&] { arrivals.push_back("-2 at " + std::to_string(height())); });
    elevator.onFloor2.addListener([&] { arrivals.push_back("2"); });
    elevator.DoAnimationFloorNeg2();
    stepFrames(1); // the request is taken in the next update; the ride starts there
    stepSeconds(1);
    EXPECT_NEAR(height(), -6.5f, 0.01f);
    stepSeconds(1);
    EXPECT_NEAR(height(), -13, 1e-4f);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].rfind("-2 at -13", 0), 0u);

    elevator.gotofloorPos2 = true; // 23.5 units, still 2 s
    stepFrames(1);
    stepSeconds(1.98);
    EXPECT_EQ(arrivals.size(), 1u);
    stepFrames(1);
    EXPECT_NEAR(height(), 10.5f, 1e-4f);
    EXPECT_EQ(arrivals.size(), 2u);

    elevator.gotofloorPos2 = true; // already there: a still ride, and the event again
    stepSeconds(2.02);
    EXPECT_EQ(arrivals.size(), 3u);
}

TEST_F(ElvatorTest, CarriesThePlayerAndLetsGoAfterTheWiredCalls) {
    elevator.setMakeChild(true);
    elevator.DoAnimationFloorNeg1();
    stepFrames(1);
    EXPECT_EQ(player.transform().parent(), &car.transform());
    stepSeconds(1);
    EXPECT_NEAR(player.transform().position().y, 1 - 3.25f, 0.01f);
    EXPECT_EQ(player.transform().parent(), &car.transform());
    stepSeconds(1);
    EXPECT_EQ(player.transform().parent(), &hall.transform());
    EXPECT_NEAR(player.transform().position().y, 1 - 6.5f, 1e-4f);
    EXPECT_TRUE(elevator.getMakeChild()) << "the elevator never clears MakeChild";
}

TEST_F(ElvatorTest, FlagsSetTogetherStartOverlappingRidesInTheFixedOrder) {
    std::vector<std::string> arrivals;
    elevator.onFloor1.addListener([&] { arrivals.push_back("1"); });
    elevator.onFloorNeg1.addListener([&] { arrivals.push_back("-1"); });
    elevator.gotofloorPos1 = true;
    elevator.gotofloorNeg1 = true;
    stepFrames(1);
    EXPECT_FALSE(elevator.gotofloorPos1);
    EXPECT_FALSE(elevator.gotofloorNeg1);
    stepSeconds(2);
    // Both tweens write the height every step; the later-started (floor 1) wins.
    EXPECT_EQ(arrivals, (std::vector<std::string>{"-1", "1"}));
    EXPECT_NEAR(height(), 0, 1e-4f);
}

// Records the player's parent at the moment its object is switched on.
struct ParentProbe : Component {
    Transform* player = nullptr;
    Transform* seen = nullptr;
    void onEnable() override { seen = player->parent(); }
};

// Wired the way scene data wires it: one arrival switches carrying on, the
// next one's wired call still sees the player on the car.
TEST_F(ElvatorTest, SceneEventsSwitchCarryingAndTheWiredCallsSeeThePlayerAboard) {
    const TypeInfo& elvator = *TypeRegistry::global().find("Elvator");
    const TypeInfo& object = *TypeRegistry::global().find("GameObject");
    Arg on;
    on.kind = ArgKind::Bool;
    on.b = true;
    elevator.onFloor1.addPersistentCall(
        {&car, &elvator, elvator.findMethod("MakeChild", ArgKind::Bool), on});
    GameObject& probeObject = this->object("Probe");
    probeObject.setActive(false);
    auto& probe = probeObject.addComponent<ParentProbe>();
    probe.player = &player.transform();
    elevator.onFloorNeg1.addPersistentCall(
        {&probeObject, &object, object.findMethod("SetActive", ArgKind::Bool), on});

    elevator.DoAnimationFloor1(); // not carried, yet set back under the hall on arrival
    stepSeconds(2.02);
    EXPECT_TRUE(elevator.getMakeChild());
    EXPECT_EQ(player.transform().parent(), &hall.transform());

    elevator.DoAnimationFloorNeg1();
    stepSeconds(2.02);
    EXPECT_EQ(probe.seen, &car.transform()) << "released after the wired calls";
    EXPECT_EQ(player.transform().parent(), &hall.transform());
}

} // namespace
} // namespace tether::testing
