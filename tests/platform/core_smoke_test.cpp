/*
 * Checks that a bare engine steps once with one object.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

TEST(Smoke, Builds) {
    tether::Engine e;
    e.createObject("A");
    e.step(0.02);
    EXPECT_EQ(e.frameCount(), 1);
}
