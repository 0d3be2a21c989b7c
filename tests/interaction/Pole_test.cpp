/*
 * Checks what a Pole does when a body enters its trigger volume. An entry by an object tagged
 * Player sets the complete flag, then runs the subscribed callbacks in the order they were added
 * and the event list after them. All listeners write to one journal, which makes that order
 * visible.
 */
#include <gtest/gtest.h>

#include "interaction/Pole.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

class PoleTest : public testing::EngineFixture {
  protected:
    PoleTest() {
        GameObject& o = object("Pole");
        o.addComponent<BoxCollider>().isTrigger = true;
        pole = &o.addComponent<Pole>();
        // Registered before the two subscribers, yet it fires after them, so the order does not
        // depend on who signed up first.
        pole->_OnEventComplete.addListener([this] { journal.push_back("event"); });
        pole->Subscribe([this] { journal.push_back("first"); });
        pole->Subscribe([this] { journal.push_back("second"); });
    }
    /// A body tagged `tag` that starts 3 units away and is moved through the pole.
    GameObject& walker(const char* tag) {
        GameObject& o = object("Walker");
        o.setTag(tag);
        o.transform().setPosition(Vec3(0, 0, -3));
        o.addComponent<BoxCollider>();
        o.addComponent<Rigidbody>().setIsKinematic(true);
        return o;
    }
    void walkThrough(GameObject& o) {
        // The walker starts clear of the pole and returns there, which makes each call one
        // separate entry.
        o.transform().setPosition(Vec3(0, 0, 0));
        stepFrames(2);
        o.transform().setPosition(Vec3(0, 0, -3));
        stepFrames(2);
    }
    Pole* pole = nullptr;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(PoleTest, ThePlayerCompletesItEveryTimeItEnters) {
    GameObject& player = walker("Player");
    stepFrames(1);
    walkThrough(player);
    EXPECT_TRUE(pole->isActionComplete);
    EXPECT_EQ(journal, (Journal{"first", "second", "event"}));
    walkThrough(player);
    EXPECT_EQ(journal.size(), 6u) << "every entry fires again";
}

TEST_F(PoleTest, OtherTagsAreIgnoredAndUnsubscribedCallbacksStay) {
    GameObject& crate = walker("Untagged");
    stepFrames(1);
    walkThrough(crate);
    EXPECT_FALSE(pole->isActionComplete);
    EXPECT_TRUE(journal.empty());

    int id = pole->Subscribe([this] { journal.push_back("third"); });
    pole->Unsubscribe(id);
    // The same body is ignored under its old tag and accepted under the new one, so the tag counts
    // as it stands at the entry. The callback removed above leaves no entry in the journal.
    crate.setTag("Player");
    walkThrough(crate);
    EXPECT_EQ(journal, (Journal{"first", "second", "event"}));
}

} // namespace
} // namespace tether
