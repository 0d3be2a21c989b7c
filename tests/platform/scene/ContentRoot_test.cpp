/*
 * Pins down which paths isContentPath accepts: relative names joined by single forward slashes,
 * with no empty, "." or ".." part and no backslash, drive prefix or line break.
 */
#include "platform/scene/ContentRoot.h"

#include <gtest/gtest.h>

namespace tether {
namespace {

TEST(ContentRoot, ContentPathsStayInsideTheContentFolder) {
    struct Case {
        const char* file;
        bool inside;
    } cases[] = {
        {"audio/drone.ogg", true},
        {"sprites/lock mark.png", true},
        {"a..b/c.ogg", true}, // dots inside a name are a name
        {"", false},
        {"/etc/passwd", false},
        {"../secret.ogg", false},
        {"audio/../../x.ogg", false},
        {"audio/./drone.ogg", false},
        {"audio//drone.ogg", false},
        {"audio/", false},
        {"audio\\drone.ogg", false},
        {"C:/audio/drone.ogg", false},
        {"audio/dro\nne.ogg", false},
    };
    // The quotes in the message keep the empty path visible when its case fails.
    for (auto& c : cases)
        EXPECT_EQ(isContentPath(c.file), c.inside) << '"' << c.file << '"';
}

} // namespace
} // namespace tether
