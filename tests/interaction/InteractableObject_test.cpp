/*
 * Covers the parts that interactables are built on: the set-up that Applicables performs, the
 * I_Interactable contract as a pick-up fulfils it, the names held by the type registry, and the
 * completion rule of RequirementObj. The engine tests add components first and step frames
 * afterwards, because the layer and Init are only served once frames run on an active object. The
 * registry and RequirementObj checks need no frames at all.
 */
#include <gtest/gtest.h>

#include "interaction/Applicables.h"
#include "interaction/I_Interactable.h"
#include "interaction/InteractableObject.h"
#include "interaction/RequirementObj.h"
#include "platform/core/Layers.h"
#include "platform/reflect/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

// Leaves Init alone, to show that the layer is assigned even when a type has no set-up of its own.
struct PlainApplicable : Applicables {};
// Notes the object's layer at the moment Init runs, which is the only way to tell afterwards which
// of the two came first. A layerAtInit of -1 means that Init has not run.
struct CountingApplicable : Applicables {
    int inits = 0;
    int layerAtInit = -1;
    void Init() override {
        ++inits;
        layerAtInit = gameObject().layer();
    }
};

class InteractableTest : public testing::EngineFixture {
  protected:
    int interactableLayer = Layers::nameToLayer("Interactable");
};

TEST_F(InteractableTest, ApplicablesTakeTheLayerThenInitBeforeTheirFirstFrame) {
    // Stops the test if the layer name gave a negative number, as the comparisons below would then
    // not be against a real layer.
    ASSERT_GE(interactableLayer, 0);
    auto& placed = object("Door");
    auto& counting = placed.addComponent<CountingApplicable>();
    auto& plain = object("Plain").addComponent<PlainApplicable>();
    EXPECT_EQ(placed.layer(), 0) << "nothing happens before the first frame";
    stepFrames(1);
    EXPECT_EQ(counting.inits, 1);
    EXPECT_EQ(counting.layerAtInit, interactableLayer) << "the layer comes before Init";
    EXPECT_EQ(plain.gameObject().layer(), interactableLayer);

    // Added while the game runs, on an inactive object: served when it first
    // becomes active.
    auto& later = object("Later");
    // Switched off before the component is added, so that the component is at no time active until
    // the test turns the object on again.
    later.setActive(false);
    auto& added = later.addComponent<CountingApplicable>();
    stepFrames(2);
    EXPECT_EQ(added.inits, 0);
    later.setActive(true);
    stepFrames(1);
    EXPECT_EQ(added.inits, 1);
    EXPECT_EQ(later.layer(), interactableLayer);
    // More frames must not run Init again, whether the component was there from the start or came
    // later.
    stepFrames(3);
    EXPECT_EQ(counting.inits, 1);
    EXPECT_EQ(added.inits, 1);
}

TEST_F(InteractableTest, PickUpIsFoundThroughTheContractAndHidesWithoutCompleting) {
    Item item;
    item.isGetable = true;
    auto& obj = object("Lamp_LeftHandle");
    auto& pickUp = obj.addComponent<InteractableObject>();
    pickUp.Details = &item;
    stepFrames(1);
    EXPECT_EQ(obj.layer(), interactableLayer);

    I_Interactable* found = findInteractable(obj);
    // The cast turns the component's address into that of its contract base, the pointer type that
    // the search returns.
    ASSERT_EQ(found, static_cast<I_Interactable*>(&pickUp));
    EXPECT_EQ(pickUp.typeName(), "InteractableObject");
    EXPECT_TRUE(pickUp.isGetable());
    item.isGetable = false;
    EXPECT_FALSE(pickUp.isGetable()) << "the flag is read from the shared record";
    EXPECT_EQ(pickUp.GetItem(), &item);

    // Null managers are passed on purpose: a pick-up has to get through these calls without a
    // message box. Once all four have run the object is inactive, yet its complete flag is still
    // false.
    found->ShowMessage(nullptr);
    found->ButtonClick(nullptr);
    found->HideMessage(nullptr);
    found->DoAnimation();
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_FALSE(found->getIsActionComplete());
    found->setIsActionComplete(true);
    EXPECT_TRUE(pickUp.isActionComplete);
    EXPECT_EQ(findInteractable(object("Plain")), nullptr);
}

TEST_F(InteractableTest, RegisteredVocabulary) {
    auto& r = TypeRegistry::global();
    const TypeInfo* base = r.find("Applicables");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->isAbstract());
    const TypeInfo* pickUp = r.find("InteractableObject");
    ASSERT_NE(pickUp, nullptr);
    for (const char* f : {"Details", "isActionComplete", "isGetable", "typeName"})
        EXPECT_NE(pickUp->findField(f), nullptr) << f;
    EXPECT_TRUE(pickUp->findField("typeName")->readOnly());
    for (const char* m : {"GetItem", "DoAnimation", "ShowMessage", "HideMessage", "ButtonClick"})
        EXPECT_NE(pickUp->findMethod(m), nullptr) << m;
    const TypeInfo* inventory = r.find("PlayerCollection");
    ASSERT_NE(inventory, nullptr);
    // Get is overloaded, so each form is looked up by the kind of its argument.
    EXPECT_NE(inventory->findMethod("Get", ArgKind::Int), nullptr);
    EXPECT_NE(inventory->findMethod("Get", ArgKind::String), nullptr);
    EXPECT_EQ(r.find("Item")->kind, TypeKind::DataAsset);
    EXPECT_EQ(r.find("RequirementObj")->kind, TypeKind::DataAsset);
}

TEST(RequirementObj, CompleteOnlyWhenBothActionsAreDone) {
    struct Case {
        bool one, two, base, complete, expected;
    };
    // The first three rows set base and complete to true and still expect false; the last sets
    // both to false and expects true. Only the two action flags decide the result.
    const Case cases[] = {
        {false, false, true, true, false},
        {true, false, true, true, false},
        {false, true, true, true, false},
        {true, true, false, false, true},
    };
    for (const Case& c : cases) {
        RequirementObj r;
        r.oneActionComplete = c.one;
        r.twoActionComplete = c.two;
        r.RequiredBase = c.base;
        r.isComplete = c.complete;
        // A failing row prints its four inputs as digits, for example 1011 for the second one.
        EXPECT_EQ(r.CheckForComplete(), c.expected) << c.one << c.two << c.base << c.complete;
    }
    RequirementObj defaults;
    EXPECT_EQ(defaults.msgRequiredBase, "Required Key");
    EXPECT_EQ(defaults.msgActionBase, "Action Required");
    EXPECT_EQ(defaults.requiredItem, nullptr);
}

} // namespace
} // namespace tether
