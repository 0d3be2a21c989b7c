#pragma once
// Draws small scenes in a hidden window (under Xvfb in ctest) and reads
// the frame back, or runs `tether play` itself and reads its screenshot.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Images.h"
#include "platform/render/PlayLoop.h"
#include "platform/scene/SceneManager.h"
#include "support/TempDir.h"

namespace tether::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

/// A frame, with pixels addressed from the top-left corner.
struct Frame {
    render::Pixels pixels;
    render::FrameStats stats;
    Rgb at(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)) *
            4;
        return {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]};
    }
    /// The pixel at a point of the engine's 1920 x 1080 screen (from the
    /// bottom left, the way the UI measures).
    Rgb atScreen(float x, float y) const {
        // The screen's bottom and right edges fall on the last pixel, not past it.
        const int px = static_cast<int>(x / 1920 * static_cast<float>(pixels.width));
        const int py = static_cast<int>((1080 - y) / 1080 * static_cast<float>(pixels.height));
        return at(std::clamp(px, 0, pixels.width - 1), std::clamp(py, 0, pixels.height - 1));
    }
    Rgb centre() const { return at(pixels.width / 2, pixels.height / 2); }
    /// Pixels inside a screen rect that differ from `background` by more than a little.
    int countUnlike(Vec2 lo, Vec2 hi, Rgb background) const {
        int n = 0;
        for (float y = lo.y; y < hi.y; y += 1080.f / static_cast<float>(pixels.height))
            for (float x = lo.x; x < hi.x; x += 1920.f / static_cast<float>(pixels.width)) {
                const Rgb p = atScreen(x, y);
                if (std::abs(p.r - background.r) + std::abs(p.g - background.g) +
                        std::abs(p.b - background.b) >
                    60)
                    ++n;
            }
        return n;
    }
};

inline bool isRed(Rgb c) {
    return c.r > 150 && c.g < 60 && c.b < 60;
}
inline bool isGreen(Rgb c) {
    return c.g > 150 && c.r < 60 && c.b < 60;
}
inline bool isBlue(Rgb c) {
    return c.b > 150 && c.r < 60 && c.g < 60;
}
inline bool isDark(Rgb c) {
    return c.r < 30 && c.g < 30 && c.b < 30;
}

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// One hidden 320 x 180 window for the whole suite.
class RenderTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        registerAllTypes();
        s_loop = new render::PlayLoop();
        render::WindowOptions o;
        o.width = 320;
        o.height = 180;
        o.hidden = true;
        std::string error;
        if (!s_loop->open(o, error)) {
            s_error = error;
            delete s_loop;
            s_loop = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete s_loop;
        s_loop = nullptr;
    }
    void SetUp() override {
        if (!s_loop) FAIL() << "no window: " << s_error;
    }

    /// Loads `scene` (scene-file JSON) on a 1920 x 1080 engine screen and
    /// draws `frames` frames; `during` runs on the engine before each frame.
    template <class F>
    Frame draw(const std::string& scene, int frames, F&& during) {
        Frame out;
        Engine engine;
        if (!open(engine, scene)) return out;
        for (int i = 0; i < frames; ++i) {
            during(engine);
            engine.step(render::PlayLoop::kStep);
            s_loop->present();
        }
        out = drawn();
        s_loop->detach();
        return out;
    }
    Frame draw(const std::string& scene, int frames = 1) {
        return draw(scene, frames, [](Engine&) {});
    }

    /// Loads `scene` and draws one frame after each step (run on the engine
    /// before its frame): the frames drawn, one per step.
    template <class Step>
    std::vector<Frame> drawAfterEach(const std::string& scene, const std::vector<Step>& steps) {
        std::vector<Frame> out;
        Engine engine;
        if (!open(engine, scene)) return out;
        for (const Step& s : steps) {
            s.run(engine);
            engine.step(render::PlayLoop::kStep);
            s_loop->present();
            out.push_back(drawn());
        }
        s_loop->detach();
        return out;
    }

  protected:
    bool open(Engine& engine, const std::string& scene) {
        InputFeed::reset();
        InputFeed::screenSize(1920, 1080);
        auto& scenes = engine.service<SceneManager>();
        std::string error;
        EXPECT_TRUE(scenes.loadBuildFile(SceneManager::defaultBuildFile(), error)) << error;
        const std::string file = m_dir.write("Scene.json", scene);
        scenes.setBuildList({{"Scene", file}});
        if (!scenes.loadNow("Scene", error)) {
            ADD_FAILURE() << error;
            return false;
        }
        if (!s_loop->attach(engine, false, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return true;
    }
    static Frame drawn() {
        Frame f;
        f.pixels = s_loop->renderer()->readFrame();
        f.stats = s_loop->renderer()->stats();
        return f;
    }

    TempDir m_dir;
    static inline render::PlayLoop* s_loop = nullptr;
    static inline std::string s_error;
};

/// What a run of the `tether` program printed and returned.
struct Command {
    int code = -1;
    std::string out, err;
};

inline Command runTether(const std::string& args, const std::string& envPrefix = "") {
    TempDir dir;
    const std::string outFile = (dir.path() / "out").string();
    const std::string errFile = (dir.path() / "err").string();
    const std::string cmd =
        envPrefix + " \"" TETHER_BINARY "\" " + args + " >" + outFile + " 2>" + errFile;
    Command c;
    const int status = std::system(cmd.c_str());
    c.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    c.out = slurp(outFile);
    c.err = slurp(errFile);
    return c;
}

inline std::string fixture(const std::string& name) {
    return std::string(TETHER_RENDER_FIXTURES) + "/" + name;
}

} // namespace tether::testing
