/*
 * Checks that an animator runs the behaviours of its states in the right order. The behaviours
 * write lines to a shared journal, and the tests compare that journal and the current state after
 * stepping frames of 0.02 s.
 */
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/reflect/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace tether::testing {
namespace {

// Global because the animators run copies of the behaviours, which have no other link to the
// fixture. It is set for the life of one test.
std::vector<std::string>* g_journal = nullptr;

// Writes what it is told into the journal, with its own field as the tag.
class JournalBehaviour : public StateMachineBehaviour {
  public:
    std::string tag = "none";
    int updates = 0;
    void onStateEnter(Animator& a) override {
        g_journal->push_back(tag + " enter " + a.transform().gameObject().name());
    }
    void onStateUpdate(Animator&, float t) override {
        ++updates;
        // Writes the state's normalised time as a rounded percentage, which keeps float error out
        // of the text.
        g_journal->push_back(tag + " update " + std::to_string(static_cast<int>(t * 100 + 0.5f)));
    }
    void onStateExit(Animator&) override { g_journal->push_back(tag + " exit"); }
    // The test of two animators finds the tag "look" in lines written by copies, so the tag has to
    // be carried over to them.
    static void reflect(TypeBuilder<JournalBehaviour>& t) {
        t.field("tag", &JournalBehaviour::tag);
    }
};

class AnimatorTest : public EngineFixture {
  protected:
    AnimatorTest() {
        // The registry is global while the fixture is built anew for each test, so the type is
        // registered once per process.
        static bool registered = false;
        if (!registered) {
            TypeRegistry::global().asset<JournalBehaviour, StateMachineBehaviour>(
                "TestJournalBehaviour");
            registered = true;
        }
        g_journal = &journal;
        look.tag = "look";
        idle.tag = "idle";
        // Idle comes first and is the state entered when no default is named.
        controller.states = {{"Idle", 1, true, {&idle}}, {"Look", 0.1f, false, {&look}}};
    }
    ~AnimatorTest() override { g_journal = nullptr; }
    std::vector<std::string> journal;
    JournalBehaviour look, idle;
    AnimatorController controller;
};

TEST_F(AnimatorTest, BehavioursSeeEnterThenUpdatesThenExit) {
    auto& monster = object("Monster");
    auto& animator = monster.addComponent<Animator>();
    animator.controller = &controller;
    stepFrames(1); // enters the first state
    animator.Play("Look");
    stepFrames(3);
    animator.Play("Idle");
    stepFrames(1);
    // Look is 0.1 s long, so a frame advances it by 20 percent. Its three frames give one enter
    // and two updates: the frame that enters a state does not update it.
    const std::vector<std::string> expected = {
        "idle enter Monster", "idle exit", "look enter Monster", "look update 20",
        "look update 40",     "look exit", "idle enter Monster",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, EachAnimatorRunsItsOwnCopyOfABehaviour) {
    auto& a = object("A").addComponent<Animator>();
    auto& b = object("B").addComponent<Animator>();
    a.controller = b.controller = &controller;
    controller.defaultState = "Look";
    stepFrames(3);
    EXPECT_EQ(look.updates, 0); // the designer's asset itself never runs
    int enters = 0;
    // Counts lines that begin with the text; the comparison adds 1 or 0.
    for (auto& line : journal)
        enters += line.rfind("look enter", 0) == 0;
    EXPECT_EQ(enters, 2);
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndChangesNothing) {
    auto& animator = object("Door").addComponent<Animator>();
    animator.controller = &controller;
    stepFrames(1);
    animator.Play("Missing");
    stepFrames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(log.count("Animator on /Door has no state \"Missing\""), 1);
}

} // namespace
} // namespace tether::testing
