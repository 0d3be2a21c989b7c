/*
 * Checks the life of game objects and of the handles to them: destruction, lookup by path, scene
 * unloads, reparenting and engine services. A Ref turns empty once its target is gone, so the
 * tests keep one across a destruction, where a plain reference would dangle. Calls to destroy take
 * effect at the end of a frame, or after a delay, and destroyImmediate acts at once.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

class Objects : public EngineFixture {
  protected:
    Objects() {
        registerTestTypes();
        journal().clear();
    }
};

TEST_F(Objects, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    GameObject& o = object("Doomed");
    GameObject& child = object("Child", &o);
    child.addComponent<Recorder>().label = "child";
    Ref<GameObject> handle = &o;
    Ref<GameObject> childHandle = &child;
    stepFrames(1);
    journal().clear();
    engine.destroy(o);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    EXPECT_EQ(engine.findPath("/Doomed"), nullptr) << "searches skip it at once";
    stepFrames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(journal().back(), "child.onDestroy");
    // Following an empty handle throws; inside a hook, the engine turns that into a log line.
    EXPECT_THROW(handle->name(), std::runtime_error);
}

TEST_F(Objects, DestroyAfterDelayAndComponentDestroy) {
    GameObject& o = object("Later");
    auto& r = o.addComponent<Recorder>();
    Ref<Component> rc = &r;
    engine.destroy(r);
    stepFrames(1);
    EXPECT_FALSE(rc);
    // The transform is not in this list, so an object without added components shows none.
    EXPECT_TRUE(o.components().empty());
    Ref<GameObject> h = &o;
    engine.destroy(o, 0.1f);
    // 0.1 s is five frames of 0.02 s: the object is still there after four and gone after the
    // fifth.
    stepFrames(4);
    EXPECT_TRUE(h);
    stepFrames(1);
    EXPECT_FALSE(h);
}

TEST_F(Objects, HandlesToReusedSlotsStayEmpty) {
    Ref<GameObject> old = &object("A");
    engine.destroyImmediate(*old.get());
    // The new object may take the place the old one freed, and the old handle must not come to
    // mean it.
    GameObject& fresh = object("B");
    EXPECT_FALSE(old);
    EXPECT_NE(old.get(), &fresh);
}

TEST_F(Objects, FindPathTakesTheFirstFullMatchInHierarchyOrder) {
    // The first World has no Player, so the search has to go on to the second instead of giving up
    // at the first name that fits.
    GameObject& w1 = object("World");
    object("Other", &w1);
    GameObject& w2 = object("World");
    GameObject& p = object("Player", &w2);
    GameObject& off = object("Hidden", &p);
    off.setActive(false);
    EXPECT_EQ(engine.findPath("/World/Player"), &p);
    EXPECT_EQ(engine.findPath("/World/Player/Hidden"), &off) << "inactive objects are found";
    EXPECT_EQ(engine.findPath("/World"), &w1);
    // A path needs a leading slash and no empty part, so a trailing slash finds nothing either.
    for (const char* bad : {"", "/", "World", "/Nope", "/World/Player/Nope", "//", "/World/"})
        EXPECT_EQ(engine.findPath(bad), nullptr) << bad;
    EXPECT_EQ(engine.find("Hidden"), nullptr) << "find by name sees active objects only";
    EXPECT_EQ(off.path(), "/World/Player/Hidden");
}

TEST_F(Objects, UnloadKeepsObjectsMarkedToSurviveLoads) {
    GameObject& kept = object("Service");
    object("Child", &kept);
    object("Level");
    engine.keepAcrossLoads(kept);
    engine.unloadScene();
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots()[0], &kept);
    // Marking the root is enough: its child survives with it.
    EXPECT_NE(engine.findPath("/Service/Child"), nullptr);
}

TEST_F(Objects, ReparentingKeepsTheWorldPoseAndFollowsActivation) {
    GameObject& car = object("Car");
    car.transform().setPosition({0, 10, 0});
    car.transform().setEulerAngles({0, 90, 0});
    GameObject& player = object("Player");
    player.transform().setPosition({1, 11, 0});
    // Keeping the world pose means working out a local one against the car's offset and quarter
    // turn.
    player.transform().setParent(&car.transform());
    EXPECT_NEAR(glm::distance(player.transform().position(), Vec3(1, 11, 0)), 0, 1e-5);
    // The car drops by 16.5, from 10 to -6.5, and takes the player from 11 down to -5.5.
    car.transform().setPosition({0, -6.5f, 0});
    EXPECT_NEAR(player.transform().position().y, -5.5f, 1e-5);
    car.setActive(false);
    EXPECT_FALSE(player.activeInHierarchy());
    // The player was inactive only through its parent, so it is active again once detached, and it
    // stays where the car had carried it.
    player.transform().setParent(nullptr);
    EXPECT_TRUE(player.activeInHierarchy());
    EXPECT_NEAR(player.transform().position().y, -5.5f, 1e-5);
}

} // namespace
} // namespace tether::testing

namespace tether::testing {
namespace {

struct CountingService : System {
    // The engine builds the service itself on the first request, so the constructor has to take
    // just the engine.
    explicit CountingService(Engine&) {}
    int frames = 0;
    void frameEnd() override { ++frames; }
};

TEST_F(Objects, ServicesAreCreatedOnceAndTakePartInTheFrame) {
    auto& s = engine.service<CountingService>();
    EXPECT_EQ(&engine.service<CountingService>(), &s);
    EXPECT_EQ(engine.findService<CountingService>(), &s);
    stepFrames(3);
    EXPECT_EQ(s.frames, 3);
}

} // namespace
} // namespace tether::testing
