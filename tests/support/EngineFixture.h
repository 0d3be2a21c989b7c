#pragma once
// A fresh engine per test, with every type registered and the clock driven
// by hand: stepFrames(n), stepSeconds(s).
#include <cmath>

#include <gtest/gtest.h>

#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace tether::testing {

class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture() {
        registerAllTypes();
        Random::seed(1);
    }

    /// Frame delta; the fixed step is 0.02 s, so the default runs one fixed
    /// step per frame.
    double dt = 0.02;
    Engine engine;
    LogCapture log;

    void stepFrames(int n) { engine.stepFrames(n, dt); }
    void stepSeconds(double s) { stepFrames(static_cast<int>(std::lround(s / dt))); }
    GameObject& object(const char* name, GameObject* parent = nullptr) {
        return engine.createObject(name, parent ? &parent->transform() : nullptr);
    }
};

} // namespace tether::testing
