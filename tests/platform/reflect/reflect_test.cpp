/*
 * Registers a small enum, record, asset and component with the global TypeRegistry, then drives
 * them purely by name: JSON is read into fields, paths are read and written, methods are resolved
 * and called, and events are fired. Gadget's recording methods append a line to its calls list, so
 * a test proves which method ran, and with which arguments, by comparing text. Registration
 * happens in the fixture's constructor and must come before type() is used. Each test adds its own
 * Gadget to an object named Dev, which is why references and messages start from that name.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/reflect/ValueCodec.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

using json = nlohmann::json;

enum class Mode { Both, Horizontal, Vertical };

// A record held by value inside Gadget, which gives the tests paths with several steps, such as
// Left.points[1].
struct Hand {
    float length = 5;
    std::vector<Vec3> points;
    static void reflect(TypeBuilder<Hand>& t) {
        t.field("length", &Hand::length).field("points", &Hand::points);
    }
};

// Held by pointer, unlike Hand, so a path through it leaves the component and reaches an object
// that others may share.
class Thing : public DataAsset {
  public:
    int count = 0;
    static void reflect(TypeBuilder<Thing>& t) { t.field("count", &Thing::count); }
};

class Gadget : public Component {
  public:
    Thing* thing = nullptr;
    int count = 0;
    Mode mode = Mode::Both;
    Hand Left;
    Ref<GameObject> target;
    Ref<Gadget> peer;
    SceneEvent onDone;
    // Not registered in reflect(), so it is test bookkeeping rather than a field that JSON can
    // name.
    std::vector<std::string> calls;
    LayerMask mask{0};
    void Bump() { calls.push_back("Bump"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    // Accepts null, and logs it as its own text instead of reading a name from it.
    void Aim(Transform* t) { calls.push_back(t ? "Aim " + t->gameObject().name() : "Aim none"); }
    void Span(int from, int to) {
        calls.push_back("Span " + std::to_string(from) + " " + std::to_string(to));
    }
    // The int casts drop the fraction towards zero, so 3.5 is logged as 3. The vector is one
    // argument although JSON writes it as a list of three numbers, in contrast to Span, whose list
    // holds two separate arguments.
    void Place(const Vec3& p) {
        calls.push_back("Place " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) + " " +
                        std::to_string(int(p.z)));
    }
    // Mixes a reference with a plain value, so each list element has to be converted by its own
    // parameter's type.
    void Tag(GameObject* o, bool on) {
        calls.push_back(std::string("Tag ") + (o ? o->name() : "none") + (on ? " on" : " off"));
    }
    // Logs nothing: a call to it shows only in the returned value.
    bool Ready() const { return true; }
    // Registered through a getter alone, which makes it readable but not writable. It is computed
    // from count at each read, so a count of 2 gives 4.0.
    float doubled() const { return count * 2.0f; }
    static void reflect(TypeBuilder<Gadget>& t) {
        t.field("count", &Gadget::count)
            .field("thing", &Gadget::thing)
            .field("mode", &Gadget::mode)
            .field("Left", &Gadget::Left)
            .field("target", &Gadget::target)
            .field("peer", &Gadget::peer)
            .field("mask", &Gadget::mask)
            .event("onDone", &Gadget::onDone)
            .property("doubled", &Gadget::doubled)
            .method("Bump", &Gadget::Bump)
            .method("Add", &Gadget::Add)
            .method("Say", &Gadget::Say)
            .method("Aim", &Gadget::Aim)
            .method("Span", &Gadget::Span)
            .method("Place", &Gadget::Place)
            .method("Tag", &Gadget::Tag)
            .method("Ready", &Gadget::Ready);
    }
};

class Reflection : public EngineFixture {
  protected:
    Reflection() {
        // A new fixture object is built for each test while the registry is global, so the static
        // initialiser keeps these types from being registered again. The lambda returns a value
        // only because the static needs one.
        static bool once = [] {
            auto& r = TypeRegistry::global();
            // The numbers are written by hand and must match the enumerators of Mode: "Vertical"
            // is stored as 2, which has to be Mode::Vertical. The names also appear, in this
            // order, in the message for an unknown value.
            r.enumeration<Mode>("TestMode", {{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}});
            r.record<Hand>("TestHand");
            r.asset<Thing>("TestThing");
            r.component<Gadget>("TestGadget");
            return true;
        }();
        (void)once;
    }
    // Dereferences the lookup without a check, relying on the constructor having registered the
    // name.
    const TypeInfo& type() { return *TypeRegistry::global().find("TestGadget"); }
    LiveResolver resolver;
};

TEST_F(Reflection, ReadsEveryKindOfFieldAndReportsEachProblemWithItsPlace) {
    GameObject& o = object("Dev");
    object("Aim", &o);
    auto& g = o.addComponent<Gadget>();
    ValueErrors errors;
    // Both references point at objects made above, and peer leads back to the very component being
    // filled. The "Dev" argument is the prefix for the place named in each message.
    readFields(type(), instancePointer(&g), json::parse(R"({
        "count": 3, "mode": "Vertical", "Left": {"length": 7.5, "points": [[1,2,3]]},
        "target": {"ref": "/Dev/Aim"}, "peer": {"ref": "/Dev", "type": "TestGadget"},
        "mask": ["Default", "Interactable"],
        "onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Add", "arg": 4},
                   {"target": "/Dev", "type": "TestGadget", "method": "Span", "arg": [2, 5]},
                   {"target": "/Dev", "type": "TestGadget", "method": "Place", "arg": [1, 2, 3]}]
    })"),
               resolver, "Dev", errors);
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.messages.front();
    EXPECT_EQ(g.count, 3);
    EXPECT_EQ(g.mode, Mode::Vertical);
    EXPECT_FLOAT_EQ(g.Left.length, 7.5f);
    ASSERT_EQ(g.Left.points.size(), 1u);
    EXPECT_EQ(g.target.get(), engine.findPath("/Dev/Aim"));
    EXPECT_EQ(g.peer.get(), &g);
    EXPECT_TRUE(g.mask.contains(Layers::nameToLayer("Interactable")));
    // The three wired calls run in list order, each with the argument stored when the JSON was
    // read: 4 for one int, [2, 5] spread over two ints, [1, 2, 3] as one vector.
    g.onDone.invoke();
    EXPECT_EQ(g.calls, (std::vector<std::string>{"Add 4", "Span 2 5", "Place 1 2 3"}));

    struct Bad {
        const char* fields;
        const char* message;
    };
    // Each text is well-formed JSON with a single mistake, and the message must lead to it: dots
    // for nested fields, a zero-based index for list elements, but arguments counted from 1. The
    // range cases sit just past their types: 4294967296 is 2^32, and 1e39 exceeds the largest
    // float, about 3.4e38.
    for (
        const Bad& b : {
            Bad{R"({"count": "three"})", "Dev.count: expected an integer, got a string"},
            Bad{R"({"count": 1.5})", "Dev.count: expected an integer, got a number"},
            Bad{R"({"nope": 1})", "Dev.nope: unknown field of TestGadget"},
            Bad{R"({"mode": "Diagonal"})",
                "Dev.mode: expected one of Both, Horizontal, Vertical, got \"Diagonal\""},
            Bad{R"({"Left": {"length": [1]}})", "Dev.Left.length: expected a number, got a list"},
            Bad{R"({"Left": {"points": [[1,2]]}})",
                "Dev.Left.points[0]: expected [x, y, z], got a list"},
            Bad{R"({"target": {"ref": "/Nowhere"}})", "Dev.target: no object at \"/Nowhere\""},
            Bad{R"({"peer": {"ref": "/Dev/Aim", "type": "TestGadget"}})",
                "Dev.peer: object \"/Dev/Aim\" has no TestGadget"},
            Bad{R"({"mask": ["Sky"]})", "Dev.mask: unknown layer \"Sky\""},
            Bad{R"({"doubled": 3})", "Dev.doubled: read-only field"},
            Bad{R"({"enabled": 3})", "Dev.enabled: expected a boolean, got an integer"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Fly"}]})",
                "Dev.onDone[0]: unknown method \"Fly\" on TestGadget"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Add", "arg": "x"}]})",
                "Dev.onDone[0]: argument of Add must be int, got a string"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Add"}]})",
                "Dev.onDone[0]: method \"Add\" needs an argument (int)"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "Nope", "method": "Add"}]})",
                "Dev.onDone[0]: unknown type \"Nope\""},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Span"}]})",
                "Dev.onDone[0]: method \"Span\" needs an argument ([int, int])"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Span", "arg": 2}]})",
                "Dev.onDone[0]: Span takes 2 arguments as a list [int, int], got an integer"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Span", "arg": [1, 2, 3]}]})",
                "Dev.onDone[0]: Span takes 2 arguments as a list [int, int], got a list"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Span", "arg": [1, "x"]}]})",
                "Dev.onDone[0]: argument 2 of Span: must be int, got a string"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Span", "arg": [1, 4294967296]}]})",
                "Dev.onDone[0]: argument 2 of Span: argument out of the 32-bit range"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Place", "arg": [1, 2]}]})",
                "Dev.onDone[0]: argument of Place must be [x, y, z], got a list"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Place", "arg": [1e39, 0, 0]}]})",
                "Dev.onDone[0]: argument out of the single-precision range"},
            Bad{R"({"onDone": [{"target": "/Dev", "type": "TestGadget", "method": "Tag", "arg": [{"ref": "/Gone"}, true]}]})",
                "Dev.onDone[0]: argument 1 of Tag: no object at \"/Gone\""},
        }) {
        // Fresh for each case, so a size of 1 means this mistake gave one message, with no
        // follow-up errors and nothing carried over.
        ValueErrors e;
        readFields(type(), instancePointer(&g), json::parse(b.fields), resolver, "Dev", e);
        ASSERT_EQ(e.messages.size(), 1u) << b.fields;
        EXPECT_EQ(e.messages[0], b.message);
    }
    // The same component goes through the whole table, so the 3 from the first read must survive
    // both "three" and 1.5.
    EXPECT_EQ(g.count, 3) << "a rejected value leaves the field as it was";
}

TEST_F(Reflection, FieldPathsReadAndWriteNestedValuesAndProperties) {
    auto& g = object("Dev").addComponent<Gadget>();
    g.Left.points = {Vec3(1, 2, 3), Vec3(4, 5, 6)};
    g.count = 2;
    json v;
    std::string error;
    // Indexes start at 0, so [1] is the second point, (4, 5, 6).
    ASSERT_TRUE(getFieldPath(type(), instancePointer(&g), "Left.points[1]", v, error)) << error;
    EXPECT_EQ(v, json::parse("[4.0, 5.0, 6.0]"));
    ASSERT_TRUE(getFieldPath(type(), instancePointer(&g), "doubled", v, error));
    EXPECT_EQ(v, 4.0);
    ASSERT_TRUE(setFieldPath(type(), instancePointer(&g), "Left.points[0]", json::parse("[0,0,9]"),
                             resolver, error));
    EXPECT_FLOAT_EQ(g.Left.points[0].z, 9);
    // One way to go wrong each: an index equal to the size, an unknown name, a step into a number,
    // an empty path, an index that is not a number, and a step into a property's value.
    for (const char* bad :
         {"Left.points[2]", "Left.nope", "count.x", "", "Left.points[x]", "doubled.y"})
        EXPECT_FALSE(getFieldPath(type(), instancePointer(&g), bad, v, error)) << bad;
    EXPECT_FALSE(setFieldPath(type(), instancePointer(&g), "doubled", 1, resolver, error));
}

TEST_F(Reflection, FieldPathsFollowReferencesToObjectsComponentsAndAssets) {
    GameObject& o = object("Dev");
    GameObject& aim = object("Aim", &o);
    auto& g = o.addComponent<Gadget>();
    Thing shared;
    shared.count = 4;
    // A raw pointer to a local: the component does not own it, and it is valid only while this
    // test runs.
    g.thing = &shared;
    g.target = &aim;
    g.peer = &g;
    g.count = 9;
    json v;
    std::string error;
    ASSERT_TRUE(getFieldPath(type(), instancePointer(&g), "thing.count", v, error)) << error;
    EXPECT_EQ(v, 4);
    // The path crosses the pointer, so the 4 in the local record becomes 5 and no copy is changed.
    ASSERT_TRUE(setFieldPath(type(), instancePointer(&g), "thing.count", 5, resolver, error));
    EXPECT_EQ(shared.count, 5) << "writes reach the shared record";
    ASSERT_TRUE(getFieldPath(type(), instancePointer(&g), "target.name", v, error)) << error;
    EXPECT_EQ(v, "Aim");
    ASSERT_TRUE(getFieldPath(type(), instancePointer(&g), "peer.count", v, error)) << error;
    EXPECT_EQ(v, 9);
    g.thing = nullptr;
    EXPECT_FALSE(getFieldPath(type(), instancePointer(&g), "thing.count", v, error));
    // The message names the step that could not be taken, "count", not the empty reference before
    // it.
    EXPECT_EQ(error, "\"count\": the reference is empty");
}

TEST_F(Reflection, CallsPickTheOverloadThatSuitsTheArgument) {
    GameObject& o = object("Dev");
    object("Spot", &o);
    auto& g = o.addComponent<Gadget>();
    struct Case {
        const char* method;
        const char* arg; // null: no argument
        const char* call;
    };
    for (const Case& c :
         {Case{"Bump", nullptr, "Bump"}, Case{"Say", "\"hi\"", "Say hi"},
          Case{"Aim", R"({"ref": "/Dev/Spot"})", "Aim Spot"}, Case{"Ready", nullptr, ""},
          Case{"Span", "[-3, 2147483647]", "Span -3 2147483647"},
          Case{"Place", "[1, -2, 3.5]", "Place 1 -2 3"},
          Case{"Tag", R"([{"ref": "/Dev/Spot"}, false])", "Tag Spot off"}}) {
        // One component serves all the cases, so the log is emptied for calls[0] to belong to this
        // one.
        g.calls.clear();
        Arg arg;
        std::string error;
        // Kept in a named variable because its address is passed on. Having no argument is told by
        // a null pointer, not by a JSON null.
        json j = c.arg ? json::parse(c.arg) : json();
        const MethodInfo* m =
            resolveCall(type(), c.method, c.arg ? &j : nullptr, resolver, arg, error);
        ASSERT_NE(m, nullptr) << c.method << ": " << error;
        m->call(&g, arg);
        // Ready leaves the log empty, which compares as an empty string.
        EXPECT_EQ(g.calls.empty() ? "" : g.calls[0], c.call);
    }
    EXPECT_EQ(type().findMethod("Ready")->resultName(), "bool");
}

TEST_F(Reflection, SceneEventFiresWiredCallsThenListenersFromASnapshot) {
    GameObject& o = object("Dev");
    auto& g = o.addComponent<Gadget>();
    SceneEvent ev;
    EXPECT_FALSE(ev) << "absent until created";
    ev.addPersistentCall({&o, &type(), type().findMethod("Bump"), {}});
    std::vector<std::string> order;
    // Adds another listener from inside the event's own firing. The firing under way must not run
    // it, while the next one must.
    ev.addListener([&] {
        order.push_back("first");
        ev.addListener([&] { order.push_back("added while firing"); });
    });
    ev.addListener([&] { order.push_back("second"); });
    ev.invoke();
    EXPECT_EQ(g.calls, (std::vector<std::string>{"Bump"}));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    order.clear();
    // Now three listeners run, and the first adds yet another, which again waits. The removal
    // below clears them all before it could run.
    ev.invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "added while firing"}));
    ev.removeAllListeners();
    order.clear();
    ev.invoke();
    EXPECT_TRUE(order.empty());
    // One Bump for each of the three firings so far, including the one after the listeners were
    // removed.
    EXPECT_EQ(g.calls.size(), 3u) << "wired calls stay";
    // From here g refers to a destroyed component, so the last firing is checked only by getting
    // through it.
    engine.destroyImmediate(o);
    ev.invoke(); // the target is gone: nothing happens, nothing crashes
}

} // namespace
} // namespace tether::testing

namespace tether::testing {
namespace {

TEST_F(Reflection, ValueReturningOperationsReportTheirResult) {
    GameObject& o = object("Dev");
    auto& g = o.addComponent<Gadget>();
    Thing shared;
    shared.setAssetName("Thing/A");
    // Results come back as JSON text, so a boolean is the word true, and a method returning
    // nothing gives an empty string.
    EXPECT_EQ(type().findMethod("Ready")->call(&g, {}), "true");
    EXPECT_EQ(type().findMethod("Bump")->call(&g, {}), "") << "no result";
    json v;
    std::string error;
    ASSERT_TRUE(getFieldPath(type(), instancePointer(&g), "Ready", v, error)) << error;
    EXPECT_EQ(v, true) << "an operation with a result reads like a field";
    EXPECT_FALSE(getFieldPath(type(), instancePointer(&g), "Bump", v, error));
    // Both pointers are passed as plain Object, so the encoder has to tell them apart at run time:
    // an asset becomes its asset name, a component the path of its object.
    EXPECT_EQ(detail::encodeResult(static_cast<const Object*>(&shared)), "\"Thing/A\"");
    EXPECT_EQ(detail::encodeResult(static_cast<const Object*>(&g)), "\"/Dev\"");
    // The quotes around the text and the escaped one inside it keep the result readable as JSON.
    EXPECT_EQ(detail::encodeResult(std::string("a\"b")), "\"a\\\"b\"");
    EXPECT_EQ(detail::encodeResult(0.5f), "0.5");
}

} // namespace
} // namespace tether::testing
