/*
 * Follows a key from being focused to being taken through the message box, then checks the box by
 * itself. Focusing a key writes its message and puts a take callback into the shared button's
 * list; pressing the button runs that callback, which marks the key complete, fires its event
 * lists and hides the box. KeyTest listens to both lists through one journal, so their order and
 * number can be compared. Time is stepped because the box fades and the button pulses.
 */
#include <gtest/gtest.h>

#include "interaction/Key.h"
#include "interaction/MessageBoxFixture.h"
#include "platform/core/Layers.h"
#include "player/Item.h"

namespace tether {
namespace {

class KeyTest : public testing::MessageBoxFixture {
  protected:
    KeyTest() {
        key = &object("Key1").addComponent<Key>();
        key->OnComplete.addListener([this] { journal.push_back("OnComplete"); });
        key->OnCompleteNotSave.addListener([this] { journal.push_back("OnCompleteNotSave"); });
        stepFrames(1);
    }
    /// What the focus does when the view lands on the key.
    void focus(Key& k) {
        k.ShowMessage(ui);
        k.ButtonClick(ui);
    }
    Key* key = nullptr;
    std::vector<std::string> journal;
};

TEST_F(KeyTest, TakenThroughTheButtonFiresBothListsInOrderThenHidesTheBox) {
    EXPECT_EQ(key->gameObject().layer(), Layers::nameToLayer("Interactable"));
    focus(*key);
    // Outlasts the 0.5 s fade, so the box is fully shown before the press.
    stepSeconds(0.6);
    EXPECT_EQ(detail->text, "Get the key");
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    pressBoxButton();
    EXPECT_TRUE(key->isActionComplete);
    EXPECT_EQ(journal, (std::vector<std::string>{"OnComplete", "OnCompleteNotSave"}));
    EXPECT_LT(group->alpha, 1.0f) << "the box is fading out";

    // The take callback stays in the button's list until a key clears it: a
    // second press while the box still takes input takes the key again.
    pressBoxButton();
    // Each take adds one entry per list, so two takes make four.
    EXPECT_EQ(journal.size(), 4u);
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(boxButton->press()) << "the hidden box takes no input";
}

TEST_F(KeyTest, ATakenKeyShowsItsMessageButArmsNothing) {
    key->DoAnimation();
    journal.clear();
    key->msg = "Taken already";
    focus(*key);
    EXPECT_EQ(detail->text, "Taken already");
    // The key was already complete when it was focused, so the button holds no callback and the
    // press below has nothing to run.
    EXPECT_EQ(clicker->onClick.listenerCount(), 0u);
    pressBoxButton();
    EXPECT_TRUE(journal.empty());

    // Every further action fires both lists again: there is no guard.
    key->DoAnimation();
    EXPECT_EQ(journal, (std::vector<std::string>{"OnComplete", "OnCompleteNotSave"}));
}

TEST_F(KeyTest, FocusingAnotherKeyReplacesTheArmedTake) {
    Key& other = object("Key2").addComponent<Key>();
    int otherTaken = 0;
    other.OnComplete.addListener([&] { ++otherTaken; });
    stepFrames(1);
    focus(*key);
    focus(other);
    // The second focus clears the list before adding its own callback. With two callbacks left in
    // it, one press would take both keys.
    EXPECT_EQ(clicker->onClick.listenerCount(), 1u);
    pressBoxButton();
    EXPECT_EQ(otherTaken, 1);
    EXPECT_FALSE(key->isActionComplete);
    EXPECT_TRUE(journal.empty());
}

TEST_F(KeyTest, CallOnCompleteFiresOnlyOnCompleteAndLeavesTheKeyUntaken) {
    key->CallOnComplete();
    EXPECT_EQ(journal, std::vector<std::string>{"OnComplete"});
    EXPECT_FALSE(key->isActionComplete);
    focus(*key);
    // Since the event alone does not mark the key complete, focusing it still puts the take into
    // the button's list.
    EXPECT_EQ(clicker->onClick.listenerCount(), 1u) << "a later focus still arms the take";
}

TEST_F(KeyTest, CheckEventIntializationCreatesOnlyAMissingList) {
    key->CheckEventIntialization();
    key->CallOnComplete();
    EXPECT_EQ(journal, std::vector<std::string>{"OnComplete"}) << "existing listeners stay";

    Key& fresh = object("Fresh").addComponent<Key>();
    // No listener was added to this key, so the list does not exist yet and tests as false.
    EXPECT_FALSE(fresh.OnComplete);
    fresh.DoAnimation(); // absent lists are skipped
    EXPECT_TRUE(fresh.isActionComplete);
    fresh.CheckEventIntialization();
    EXPECT_TRUE(fresh.OnComplete);
    // Only OnComplete is created on demand; the other list stays absent.
    EXPECT_FALSE(fresh.OnCompleteNotSave);
}

TEST_F(KeyTest, TheArmedTakeOutlivesNeitherKeyNorManager) {
    focus(*key);
    engine.destroy(key->gameObject());
    stepFrames(1);
    pressBoxButton(); // the callback finds its key gone and does nothing
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace tether

namespace tether {
namespace {

class MessageBoxTest : public testing::MessageBoxFixture {};

TEST_F(MessageBoxTest, WritesItemDetailsAndFadesThroughItsPanel) {
    Item lamp;
    lamp.name = "Lamp";
    lamp.msg = "An oil lamp";
    box->SetUIDetails(&lamp);
    EXPECT_EQ(title->text, "Lamp");
    EXPECT_EQ(detail->text, "An oil lamp");
    // The text form replaces the message only, so the title keeps the name from the item written
    // before.
    box->SetUIDetails(std::string("Only the message"));
    EXPECT_EQ(title->text, "Lamp");
    EXPECT_EQ(detail->text, "Only the message");

    box->ShowMsg();
    stepSeconds(0.24);
    // After 0.24 s of a 0.5 s fade the alpha is about 0.48, inside the allowed 0.45 to 0.55.
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_TRUE(group->interactable) << "the box takes input from the start of the show";
    // Brings the total to 0.54 s, past the end of the fade, so the hide starts from a fully shown
    // box.
    stepSeconds(0.3);
    box->HideMsg();
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
}

TEST_F(MessageBoxTest, MissingPiecesAreReportedNotFatal) {
    Key& key = object("Key").addComponent<Key>();
    key.ShowMessage(nullptr);
    key.ButtonClick(nullptr);
    EXPECT_TRUE(log.contains("No UIManager for the message box"));

    GameObject& bare = object("BareBox");
    auto& plain = bare.addComponent<InteractableUI>();
    // Swaps in a box with none of its parts set. One ShowMessage then has to report both the fade
    // and the text as absent, so it may not stop at the first gap.
    ui->messageBox = &plain;
    key.ShowMessage(ui);
    EXPECT_TRUE(log.contains("Message box /BareBox has no FadeInOut"));
    EXPECT_TRUE(log.contains("Message box /BareBox has no txtMsgDetail"));
    key.ButtonClick(ui);
    EXPECT_TRUE(log.contains("Message box /BareBox has no btn"));
}

} // namespace
} // namespace tether
