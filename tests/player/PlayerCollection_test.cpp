/*
 * Checks an inventory that keeps pointers to item records owned elsewhere, here by the fixture.
 * Adding a record that is already held raises the count in the record itself and adds no entry, so
 * whoever shares the record sees the change. Lookup goes by name or id, whereas removal goes by
 * the identity of the record.
 */
#include <gtest/gtest.h>

#include "player/Item.h"
#include "player/PlayerCollection.h"
#include "support/EngineFixture.h"

namespace tether {
namespace {

// Two of the records have the same id and name, to tell a match by value from a match by pointer.
// GoogleTest builds a new fixture for each test, so counts do not carry over.
class PlayerCollectionTest : public testing::EngineFixture {
  protected:
    PlayerCollection& inventory = object("Player").addComponent<PlayerCollection>();
    Item key, lamp, otherKey;
    void SetUp() override {
        key.id = 1;
        key.name = "Key";
        lamp.id = 2;
        lamp.name = "Lamp";
        otherKey.id = 1;
        otherKey.name = "Key";
    }
};

TEST_F(PlayerCollectionTest, AddingARecordAgainCountsUpTheSharedRecord) {
    key.count = 0;
    inventory.AddItem(&key);
    EXPECT_EQ(key.count, 0) << "the first add leaves the designers' count";
    // These two adds take the count from 0 to 2, since the first one only created the entry.
    inventory.AddItem(&key);
    inventory.AddItem(&key);
    EXPECT_EQ(key.count, 2);
    ASSERT_EQ(inventory.Items.size(), 1u);

    lamp.count = 5;
    inventory.AddItem(&lamp);
    EXPECT_EQ(lamp.count, 5);
    EXPECT_EQ(inventory.Items, (std::vector<Item*>{&key, &lamp}));
}

TEST_F(PlayerCollectionTest, GetFindsTheFirstAddedMatchByNameOrId) {
    EXPECT_EQ(inventory.Get("Key"), nullptr);
    EXPECT_EQ(inventory.Get(1), nullptr);
    inventory.AddItem(&key);
    inventory.AddItem(&lamp);
    // Both its name and its id are already held, so the order of adding decides which record the
    // lookups return.
    inventory.AddItem(&otherKey);
    EXPECT_EQ(inventory.Get("Key"), &key);
    EXPECT_EQ(inventory.Get(1), &key);
    EXPECT_EQ(inventory.Get("Lamp"), &lamp);
    EXPECT_EQ(inventory.Get("key"), nullptr) << "names match case-sensitively";
    EXPECT_EQ(inventory.Get(7), nullptr);
}

// A list filled directly may hold a record twice. Adding it still counts up by one, not once per
// entry, and removing it takes out the first entry alone.
TEST_F(PlayerCollectionTest, ADuplicatedSceneEntryIsRemovedOnceAndCountsUp) {
    inventory.Items = {&key, &lamp, &key};
    inventory.AddItem(&key);
    EXPECT_EQ(key.count, 1);
    EXPECT_EQ(inventory.Items.size(), 3u);
    inventory.Remove(&key);
    EXPECT_EQ(inventory.Items, (std::vector<Item*>{&lamp, &key}));
    // It equals the held key in id and name but is another record, so nothing matches.
    inventory.Remove(&otherKey); // not held: nothing happens
    EXPECT_EQ(inventory.Items.size(), 2u);
}

// Index 1 removes the lamp. Index 3 equals the size and -1 lies before the start, so both leave
// the list as it was, yet the request is cleared all the same.
TEST_F(PlayerCollectionTest, DebugRemoveServesTheRequestOnceAndIgnoresBadIndices) {
    struct Case {
        int index;
        std::vector<Item*> left;
    };
    for (const Case& c : {Case{1, {&key, &key}}, Case{2, {&lamp, &key}},
                          Case{3, {&key, &lamp, &key}}, Case{-1, {&key, &lamp, &key}}}) {
        inventory.Items = {&key, &lamp, &key};
        inventory.debugRemoveId = c.index;
        inventory.debugUpdateRemove = true;
        stepFrames(1);
        // Index 2 is `key`: the first entry that is the same record goes.
        EXPECT_EQ(inventory.Items, c.left) << "index " << c.index;
        EXPECT_FALSE(inventory.debugUpdateRemove) << "index " << c.index;
    }
    stepFrames(1);
    EXPECT_EQ(inventory.Items.size(), 3u) << "a served request does not repeat";
}

} // namespace
} // namespace tether
