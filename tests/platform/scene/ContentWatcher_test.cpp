// The content watcher sees edits, new files and removed files under its
// roots, and nothing when nothing changed.
#include <gtest/gtest.h>

#include "platform/scene/ContentWatcher.h"
#include "support/TempDir.h"

namespace tether::testing {
namespace {

TEST(ContentWatcher, SeesEditedNewAndRemovedFilesUnderItsRoots) {
    TempDir dir;
    const std::string scene = dir.write("Scene.json", "{}");
    const std::string prefab = dir.write("prefabs/Door/Locked.json", "{}");
    dir.write("elsewhere.json", "{}");
    // One root is a single file and the other a folder; elsewhere.json lies beside them, under
    // neither. The zero interval means no waiting time is involved.
    ContentWatcher w({scene, (dir.path() / "prefabs").string()}, std::chrono::milliseconds(0));
    // Files already there at construction are the starting state, not additions.
    EXPECT_TRUE(w.pollNow().empty());

    dir.write("Scene.json", "{ }"); // a different size, whatever the clock
    EXPECT_EQ(w.pollNow(), std::vector<std::string>{scene});
    EXPECT_TRUE(w.pollNow().empty()) << "a change is told once";

    const std::string added = dir.write("prefabs/Pole/Pair.json", "{}");
    // Pole is a folder made after the watcher was, so folders are searched anew for files at
    // depth.
    EXPECT_EQ(w.pollNow(), std::vector<std::string>{added});
    std::filesystem::remove(prefab);
    EXPECT_EQ(w.pollNow(), std::vector<std::string>{prefab});

    dir.write("elsewhere.json", "{ }");
    EXPECT_TRUE(w.pollNow().empty()) << "a file outside the roots is not watched";
}

TEST(ContentWatcher, LooksNoMoreOftenThanItsInterval) {
    TempDir dir;
    const std::string scene = dir.write("Scene.json", "{}");
    ContentWatcher w({scene}, std::chrono::hours(1));
    dir.write("Scene.json", "{ }");
    // The hour counts from construction, so poll stays quiet. The skipped look does not lose the
    // edit: pollNow ignores the interval and reports it.
    EXPECT_TRUE(w.poll().empty());
    EXPECT_EQ(w.pollNow().size(), 1u);
}

} // namespace
} // namespace tether::testing
