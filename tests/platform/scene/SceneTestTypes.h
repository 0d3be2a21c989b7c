/*
 * Gives tests a component whose fields cover many of the kinds a scene can hold: numbers, text, an
 * enum, object references, an asset pointer, lists, a nested record and events. Each type names
 * its own members in a static reflect, and registerSceneTestTypes hands the types to the global
 * registry, so it has to run before a lookup by these names can succeed. TestRecorder's hooks
 * append to one log shared by all instances, which lets a test read creation order across objects.
 */
#pragma once
// Small component and asset types for the scene loader's tests, registered
// once into the global registry beside the game's own.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether::testing {

/// Order of creation hooks across every recorder, "awake /A/B".
inline std::vector<std::string>& creationLog() {
    // Being static in an inline function, this is one vector for the whole program, built at the
    // first call. Nothing here empties it, so entries from an earlier test stay until a test
    // clears them.
    static std::vector<std::string> log;
    return log;
}

class TestItem : public DataAsset {
  public:
    int count = 0;
    std::string label;
    TestItem* next = nullptr;
    static void reflect(TypeBuilder<TestItem>& t) {
        t.field("count", &TestItem::count)
            .field("label", &TestItem::label)
            .field("next", &TestItem::next);
    }
};

enum class TestMode { Calm, Angry };

struct TestPart {
    float length = 1;
    SceneEvent onHit;
    static void reflect(TypeBuilder<TestPart>& t) {
        t.field("length", &TestPart::length).event("onHit", &TestPart::onHit);
    }
};

class TestBase : public Component {
  public:
    static void reflect(TypeBuilder<TestBase>&) {}
    // Keeps the class abstract, so no object of it can be made and it goes in through
    // abstractComponent.
    virtual void pure() = 0;
};

class TestRecorder : public TestBase {
  public:
    int count = 0;
    float speed = 1.5f;
    std::string words = "hi";
    Vec3 offset{0, 1, 0};
    TestMode mode = TestMode::Calm;
    Ref<GameObject> target;
    Ref<Transform> point;
    Ref<TestRecorder> peer;
    TestItem* item = nullptr;
    std::vector<int> numbers;
    TestPart part;
    std::vector<TestPart> parts;
    SceneEvent onDone;
    SceneEvent onUnlisted;
    int pings = 0;
    // What awake saw: references are resolved before creation runs.
    bool sawTarget = false;

    void pure() override {}
    void awake() override {
        sawTarget = static_cast<bool>(target);
        creationLog().push_back("awake " + gameObject().path());
    }
    void onEnable() override { creationLog().push_back("enable " + gameObject().path()); }
    void Ping() { ++pings; }
    void SetCount(int n) { count = n; }

    // pings and sawTarget are left out, so they stay plain state for tests to read directly.
    static void reflect(TypeBuilder<TestRecorder>& t) {
        t.field("count", &TestRecorder::count)
            .field("speed", &TestRecorder::speed)
            .field("words", &TestRecorder::words)
            .field("offset", &TestRecorder::offset)
            .field("mode", &TestRecorder::mode)
            .field("target", &TestRecorder::target)
            .field("point", &TestRecorder::point)
            .field("peer", &TestRecorder::peer)
            .field("item", &TestRecorder::item)
            .field("numbers", &TestRecorder::numbers)
            .field("part", &TestRecorder::part)
            .field("parts", &TestRecorder::parts)
            .event("onDone", &TestRecorder::onDone)
            .event("onUnlisted", &TestRecorder::onUnlisted)
            .method("Ping", &TestRecorder::Ping)
            .method("SetCount", &TestRecorder::SetCount);
    }
};

/// A second component type, for "has no such component" cases.
class TestOther : public Component {
  public:
    static void reflect(TypeBuilder<TestOther>&) {}
};

inline void registerSceneTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry& r = TypeRegistry::global();
    // The numbers must match the enumerators, which count up from 0 in the order declared; one
    // inserted before Angry would make its 1 wrong.
    r.enumeration<TestMode>("TestMode", {{"Calm", 0}, {"Angry", 1}});
    r.record<TestPart>("TestPart");
    r.asset<TestItem>("TestItem");
    r.abstractComponent<TestBase>("TestBase");
    r.component<TestRecorder, TestBase>("TestRecorder");
    r.component<TestOther>("TestOther");
}

} // namespace tether::testing
