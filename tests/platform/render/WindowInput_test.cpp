// Synthetic window events drive a short session in the kit's room: fingers,
// the mouse and the desk's keys reach the game as a finger would; a session
// recorded in the window replays headless with the same trace.
#include <functional>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "app/ScenarioRecorder.h"
#include "app/ScenarioRunner.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/adsdk/AdSimulator.h"
#include "platform/core/GameObject.h"
#include "platform/render/DevOverlay.h"
#include "platform/ui/RectTransform.h"
#include "player/DeskControls.h"

namespace tether::testing {
namespace {

// The path is built from the source directory fixed at compile time, so the tests find the room
// from any working directory.
const std::string kKitRoom = TETHER_SOURCE_DIR "/content/scenarios/fixtures/kit/KitRoom.json";
// Screen points in these tests are in this space, with y going up. It has to agree with the size
// given to InputFeed in load() and with the "screen" entry of the recorded scenario.
constexpr Vec2 kScreen(1920, 1080);
constexpr Vec2 kStick(300, 300); // the canvas's stick centre
const char* const kPlayer = "/PlayerRig/Player";
// The tip's local position is relative to the hand, so a growing z shows the hand flying out even
// while the player walks or turns.
const char* const kLeftTip = "/PlayerRig/Player/CameraHolder/LeftHand/LeftTip";

// SDL copies the event into its queue, so the address of the parameter is enough. A return value
// of 1 means it was queued; the assertion ends this helper alone, and the calling test goes on
// with a failure recorded.
void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// SDL gives touches as fractions of the window with y going down, so the height is flipped. The
// stick centre (300, 300) becomes x = 300 / 1920 = 0.156 and y = 1 - 300 / 1080 = 0.722. The delta
// is a difference, so its y changes sign without the 1.
void finger(Uint32 type, SDL_FingerID id, Vec2 at, Vec2 delta = Vec2(0)) {
    SDL_Event e{};
    e.type = type;
    // All fingers share one touch device, and the finger id alone tells them apart.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / kScreen.x;
    e.tfinger.y = 1 - at.y / kScreen.y;
    e.tfinger.dx = delta.x / kScreen.x;
    e.tfinger.dy = -delta.y / kScreen.y;
    push(e);
}

// The pressed or released state is derived from the event type, so the two cannot disagree.
// Zeroing the event also leaves its repeat flag clear, which marks a fresh press and not an
// auto-repeat.
void key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    push(e);
}

/// Before each frame, `events(frame)` pushes that frame's window events.
using Script = std::function<void(int frame)>;

// Each test makes its own Engine, calls load() and then drives frames. The loop comes from the
// base fixture and outlives those engines, so whatever a test hands it, be it engine, controls or
// hook, must be taken back before the test's locals go.
class WindowSession : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        // SDL's event queue belongs to the whole process. Events left by an earlier test would
        // otherwise reach the first frame of this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        s_loop->setFeedInput(true);
    }

    // The kit's room with its tips panel closed.
    bool load(Engine& engine) {
        // The feed is static and keeps its state between engines, while one test loads three
        // engines in a row; resetting it stops a touch from one run leaking into the next.
        InputFeed::reset();
        InputFeed::screenSize(1920, 1080);
        auto& scenes = engine.service<SceneManager>();
        std::string error;
        EXPECT_TRUE(scenes.loadBuildFile(SceneManager::defaultBuildFile(), error)) << error;
        // The build list is replaced after the default build file is read, so the name KitRoom
        // leads to the fixture whatever that file lists.
        scenes.setBuildList({{"KitRoom", kKitRoom}});
        if (!scenes.loadNow("KitRoom", error)) {
            ADD_FAILURE() << error;
            return false;
        }
        if (GameObject* tips = engine.findPath("/Canvas/Tips0")) tips->setActive(false);
        // The engine is attached once its scene has loaded. On either failure the error is already
        // recorded as a test failure, so callers just return when they get false.
        if (!s_loop->attach(engine, false, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return true;
    }

    // One turn queues the events, steps the engine and presents, in that order. Controls are
    // cleared and the loop detached at the end, but the engine belongs to the caller, who can
    // still read positions from it.
    void play(Engine& engine, int frames, const Script& events) {
        DeskControls desk(engine);
        s_loop->input().setControls(&desk);
        for (int i = 0; i < frames; ++i) {
            events(i);
            // A fixed step instead of real time makes a given number of frames the same stretch of
            // game time on every machine.
            engine.step(render::PlayLoop::kStep);
            s_loop->present();
        }
        // `desk` dies with this function, so the input must drop its pointer first.
        s_loop->input().setControls(nullptr);
        s_loop->detach();
    }

    static Vec3 position(Engine& engine, const char* path) {
        GameObject* o = engine.findPath(path);
        // A missing object gives NaN, which fails every less-than, greater-than and nearness
        // check, so a wrong path shows up as a failed expectation rather than a crash.
        return o ? o->transform().position() : Vec3(NAN);
    }
    static Vec3 localPosition(Engine& engine, const char* path) {
        GameObject* o = engine.findPath(path);
        return o ? o->transform().localPosition() : Vec3(NAN);
    }
};

struct Walk {
    const char* name;
    Script events;
};

// A finger pushing the stick up and the W key walk the player the same way.
TEST_F(WindowSession, AFingerOnTheStickAndTheWKeyWalkThePlayerForward) {
    const Walk walks[] = {
        {"finger on the stick",
         [](int f) {
             // Just inside the stick's top edge: all the way up, as W is.
             if (f == 1) finger(SDL_FINGERDOWN, 7, kStick + Vec2(0, 99.5f));
             // Release comes at frame 40 of 50, which leaves ten frames for the finger to be
             // lifted before fingersDown() is checked.
             if (f == 40) finger(SDL_FINGERUP, 7, kStick + Vec2(0, 99.5f));
         }},
        {"W held",
         [](int f) {
             if (f == 1) key(SDL_KEYDOWN, SDLK_w);
             if (f == 40) key(SDL_KEYUP, SDLK_w);
         }},
        {"Up arrow held",
         [](int f) {
             if (f == 1) key(SDL_KEYDOWN, SDLK_UP);
             if (f == 40) key(SDL_KEYUP, SDLK_UP);
         }},
    };
    Vec3 firstMove(0);
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        // A fresh engine for each way of walking gives all three the same start, so their moves
        // can be compared.
        Engine engine;
        if (!load(engine)) return;
        const Vec3 start = position(engine, kPlayer);
        play(engine, 50, w.events);
        const Vec3 move = position(engine, kPlayer) - start;
        // Height is left out of the distance, since settling on the floor is not walking.
        EXPECT_GT(glm::length(Vec2(move.x, move.z)), 1.0f) << "moved " << move.x << ", " << move.z;
        EXPECT_EQ(s_loop->input().fingersDown(), 0);
        // Zero stands for "not measured yet": the first walk sets the reference and the later ones
        // must end within 0.1 of it.
        if (firstMove == Vec3(0))
            firstMove = move;
        else
            EXPECT_LT(glm::length(move - firstMove), 0.1f)
                << "the desk's walk differs from the finger's";
    }
}

// One finger holds the blue fire button while another drags the view: the
// left hand flies and the view turns, both in the same frames.
TEST_F(WindowSession, AFingerOnTheBlueButtonFiresTheLeftHandWhileAnotherLooks) {
    Engine engine;
    if (!load(engine)) return;
    GameObject* blue = engine.findPath("/Canvas/FireBlue");
    ASSERT_NE(blue, nullptr);
    // The button's place is read from the loaded layout, so the test follows it if the room's
    // canvas is rearranged.
    const Vec2 button = RectTransform::screenRectOf(*blue).center();
    const float yaw = engine.findPath(kPlayer)->transform().eulerAngles().y;
    const Vec2 look(1500, 700);
    play(engine, 30, [&](int f) {
        if (f == 1) finger(SDL_FINGERDOWN, 3, look);
        if (f == 2) finger(SDL_FINGERDOWN, 4, button);
        // Ten motions, at frames 2 to 11, move the finger by 10 each: the offset is 10 at frame 2
        // and 100 at frame 11. Position and delta describe the same movement.
        if (f >= 2 && f < 12)
            finger(SDL_FINGERMOTION, 3, look + Vec2(10.0f * static_cast<float>(f - 1), 0),
                   Vec2(10, 0));
        // The fire finger goes down and up while the look finger is still dragging, so the two ids
        // must be followed separately.
        if (f == 4) finger(SDL_FINGERUP, 4, button);
        if (f == 12) finger(SDL_FINGERUP, 3, look + Vec2(100, 0));
    });
    EXPECT_GT(localPosition(engine, kLeftTip).z, 2.0f) << "the left hand did not fly";
    const float turned = engine.findPath(kPlayer)->transform().eulerAngles().y - yaw;
    // Yaw wraps at 360, so the difference is brought back into range: from 355 to 5 gives -350,
    // and adding 360 makes it the 10 degrees turned.
    EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), 10.0f, 1.5f) << "100 pixels turn 10 degrees";
}

// Holding the right button, the mouse looks by dragging a finger over the
// right half: moving right turns the view right; letting go lifts it.
TEST_F(WindowSession, TheMouseLooksWhileTheRightButtonIsHeld) {
    Engine engine;
    if (!load(engine)) return;
    const float yaw = engine.findPath(kPlayer)->transform().eulerAngles().y;
    auto button = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_RIGHT;
        push(e);
    };
    int downDuringLook = 0;
    play(engine, 20, [&](int f) {
        if (f == 1) button(SDL_MOUSEBUTTONDOWN);
        if (f >= 2 && f < 10) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.xrel = 4;
            push(e);
        }
        // Read one frame before the release, while the look is in full swing. This is what shows
        // the mouse acting as a single finger.
        if (f == 9) downDuringLook = s_loop->input().fingersDown();
        if (f == 10) button(SDL_MOUSEBUTTONUP);
    });
    EXPECT_EQ(downDuringLook, 1) << "one look finger while the button is held";
    EXPECT_EQ(s_loop->input().fingersDown(), 0);
    EXPECT_FALSE(s_loop->input().mouseLook());
    const float turned =
        std::fmod(engine.findPath(kPlayer)->transform().eulerAngles().y - yaw + 360.0f, 360.0f);
    // The exact turn is left open, but its direction is not: a small turn to the left, say -3,
    // would wrap to 357 and fail the upper limit of 90.
    EXPECT_GT(turned, 1.0f);
    EXPECT_LT(turned, 90.0f);
}

// The left mouse button is a finger: clicking the blue button fires too.
TEST_F(WindowSession, AMouseClickOnTheBlueButtonFiresTheLeftHand) {
    Engine engine;
    if (!load(engine)) return;
    const Vec2 at = RectTransform::screenRectOf(*engine.findPath("/Canvas/FireBlue")).center();
    int w = 1, h = 1;
    // Mouse events carry whole window pixels, not fractions as touches do, so the real window size
    // is needed for the conversion.
    SDL_GetWindowSize(s_loop->window().handle(), &w, &h);
    play(engine, 30, [&](int f) {
        if (f != 1 && f != 2) return;
        SDL_Event e{};
        e.type = f == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x / kScreen.x * static_cast<float>(w));
        // As with touches, y is flipped. In a 640 x 360 window the screen point (960, 270) would
        // become pixel (320, 270).
        e.button.y = static_cast<int>((1 - at.y / kScreen.y) * static_cast<float>(h));
        push(e);
    });
    EXPECT_GT(localPosition(engine, kLeftTip).z, 2.0f) << "the click did not fire";
}

// F1 opens the overlay, which then takes every event: W held under it walks
// nobody; closed again, W walks.
TEST_F(WindowSession, TheOverlayTogglesWithF1AndSwallowsInputWhileOpen) {
    render::DevOverlay overlay(s_loop->window());
    int filled = 0;
    // The section counts how often it is asked for its lines, which tells the test whether the
    // overlay is being filled.
    overlay.addSection({"probe", [&](std::vector<std::string>& lines) {
                            ++filled;
                            lines.push_back("x");
                        }});
    s_loop->addHook(&overlay);
    Engine engine;
    if (!load(engine)) return;
    overlay.setEngine(&engine);
    Vec3 start(0), underOverlay(0);
    DeskControls desk(engine);
    s_loop->input().setControls(&desk);
    // F1 goes down at frame 1 and again at 30, so the overlay is open in between. W is held once
    // inside that span, from 5 to 25, and once after it, from 40 to 60.
    for (int f = 0; f < 70; ++f) {
        if (f == 1 || f == 30) key(SDL_KEYDOWN, SDLK_F1);
        if (f == 2 || f == 31) key(SDL_KEYUP, SDLK_F1);
        if (f == 4) start = position(engine, kPlayer); // settled on the floor
        if (f == 5 || f == 40) key(SDL_KEYDOWN, SDLK_w);
        if (f == 25 || f == 60) key(SDL_KEYUP, SDLK_w);
        // The last frame before the closing press: the first W has been released and the overlay
        // has been open for over 25 frames, hence the limit of 20 fills.
        if (f == 29) {
            underOverlay = position(engine, kPlayer);
            EXPECT_TRUE(overlay.isOpen());
            EXPECT_GT(filled, 20) << "the open overlay fills its sections every frame";
            EXPECT_GT(engine.frameTimes().totalMs, 0.0) << "frame times are measured while open";
        }
        engine.step(render::PlayLoop::kStep);
        s_loop->present();
    }
    EXPECT_FALSE(overlay.isOpen());
    EXPECT_LT(glm::length(underOverlay - start), 0.01f) << "W reached the game under the overlay";
    EXPECT_GT(glm::length(position(engine, kPlayer) - underOverlay), 1.0f)
        << "W did not walk once the overlay closed";
    // The overlay is declared before the engine and so outlives it. It has to forget the engine,
    // and the loop has to forget the overlay and the desk, before they are destroyed in turn.
    overlay.setEngine(nullptr);
    s_loop->input().setControls(nullptr);
    s_loop->removeHook(&overlay);
    s_loop->detach();
}

// A shown interstitial is a card over the game: a tap on it is the
// simulator's click, and the stick under it takes no finger.
TEST_F(WindowSession, AShownInterstitialIsACardATapOnItClicksAndTheGameUnderItGetsNoTouch) {
    render::DevOverlay overlay(s_loop->window());
    std::vector<AdFormat> clicks;
    overlay.setAdClickListener([&](AdFormat f) { clicks.push_back(f); });
    s_loop->addHook(&overlay);
    Engine engine;
    if (!load(engine)) return;
    overlay.setEngine(&engine);
    AdSimulator& sim = engine.service<AdSimulator>();
    // The ad is shown at frame 40 and must still cover the game when the finger lands at frame 50.
    sim.settings().of(AdFormat::Interstitial).showDuration = 3;
    // Loading starts ahead of the frames, which gives the simulator 40 of them to finish before
    // isReady() is asserted.
    AdSdk::load(AdFormat::Interstitial, "inter-1");
    Vec3 start(0);
    DeskControls desk(engine);
    s_loop->input().setControls(&desk);
    bool coverSeen = false;
    for (int f = 0; f < 80; ++f) {
        if (f == 40) {
            start = position(engine, kPlayer);
            ASSERT_TRUE(AdSdk::isReady(AdFormat::Interstitial, "inter-1"));
            AdSdk::show(AdFormat::Interstitial, "inter-1");
        }
        if (f == 50) {
            // Sampled before the tap is queued, because the tap itself might change what the
            // overlay shows.
            coverSeen = overlay.wantsInput();
            // The point is on the stick, 90 above its centre. With no card there it would walk the
            // player, so standing still proves the touch was held back.
            finger(SDL_FINGERDOWN, 5, kStick + Vec2(0, 90));
        }
        if (f == 60) finger(SDL_FINGERUP, 5, kStick + Vec2(0, 90));
        engine.step(render::PlayLoop::kStep);
        s_loop->present();
        if (f == 49) {
            // The frame is read after present(), ten frames into the ad. Its stats stay empty
            // because just one pixel is looked at.
            const Frame shot{s_loop->renderer()->readFrame(), {}};
            const Rgb c = shot.atScreen(960, 200);
            EXPECT_LT(c.r + c.g + c.b, 120) << "no dark card over the game: " << c;
        }
    }
    EXPECT_TRUE(coverSeen) << "the card did not cover the game";
    // A touch down and up must count as one click; the assertion also guards the clicks[0] below.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], AdFormat::Interstitial);
    EXPECT_LT(glm::length(position(engine, kPlayer) - start), 0.01f)
        << "the stick under the ad took the finger";
    overlay.setEngine(nullptr);
    s_loop->input().setControls(nullptr);
    s_loop->removeHook(&overlay);
    s_loop->detach();
}

// A session in the window, written down as it goes, replays headless with
// the same trace and leaves the player on the same spot.
TEST_F(WindowSession, ARecordedSessionReplaysHeadlessWithTheSameTrace) {
    TempDir dir;
    // The live run and the recording both start from this head, so they share the build, step
    // length, seed and screen. A difference in any of them could make the traces part.
    nlohmann::json head{{"build", {kKitRoom}},
                        {"start", "KitRoom"},
                        {"dt", render::PlayLoop::kStep},
                        {"seed", 3},
                        {"screen", {1920, 1080}}};
    nlohmann::json run = head;
    run["steps"] = nlohmann::json::array();
    run["steps"].push_back({{"call", "/Canvas/Tips0"}, {"method", "SetActive"}, {"arg", false}});
    run["steps"].push_back({{"frames", 90}});
    // The recorder begins with no steps and adds what it sees; `run` was copied earlier and keeps
    // its own.
    head["steps"] = nlohmann::json::array();
    app::ScenarioRecorder recorder(head);

    // The script mixes sources on purpose: a stick drag, then D held while H and Space are tapped,
    // then a look drag from x = 1500 to 1640. It ends at frame 70 of 90, so the last frames run
    // without input.
    const Script script = [](int f) {
        if (f == 2) finger(SDL_FINGERDOWN, 1, kStick + Vec2(60, 80));
        if (f == 20) finger(SDL_FINGERMOTION, 1, kStick + Vec2(-70, 40));
        if (f == 35) finger(SDL_FINGERUP, 1, kStick + Vec2(-70, 40));
        if (f == 36) key(SDL_KEYDOWN, SDLK_d);
        if (f == 40) key(SDL_KEYDOWN, SDLK_h);
        if (f == 41) key(SDL_KEYUP, SDLK_h);
        if (f == 50) key(SDL_KEYDOWN, SDLK_SPACE);
        if (f == 51) key(SDL_KEYUP, SDLK_SPACE);
        if (f == 60) key(SDL_KEYUP, SDLK_d);
        if (f == 62) finger(SDL_FINGERDOWN, 2, Vec2(1500, 600));
        if (f > 62 && f < 70) finger(SDL_FINGERMOTION, 2, Vec2(1500 + 20.0f * (f - 62), 600));
        if (f == 70) finger(SDL_FINGERUP, 2, Vec2(1640, 600));
    };
    std::vector<std::string> live, replay;
    Vec3 liveEnd(0);
    // The desk needs the engine, which the scenario runner creates, so it can be built no earlier
    // than in setup.
    std::unique_ptr<DeskControls> desk;
    app::RunSettings settings;
    settings.traceLine = [&](const std::string& l) { live.push_back(l); };
    settings.errorLine = [](const std::string& l) { ADD_FAILURE() << l; };
    int frame = 0;
    Engine* played = nullptr;
    settings.setup = [&](Engine& engine) {
        played = &engine;
        std::string error;
        ASSERT_TRUE(s_loop->attach(engine, false, error)) << error;
        desk = std::make_unique<DeskControls>(engine);
        s_loop->input().setControls(desk.get());
        s_loop->input().setListener([&](const FrameInput& in) { recorder.input(in); });
    };
    settings.afterFrame = [&] {
        // The frame that has just run is counted before new events are pushed, so input made now
        // is not recorded against a frame that is already over.
        recorder.frameRan();
        script(frame++);
        return s_loop->present();
    };
    settings.teardown = [&] {
        // The end position is taken here because the runner's engine is still alive. The listener
        // and controls are then removed before the desk is freed, as the input refers to both.
        liveEnd = position(*played, kPlayer);
        s_loop->input().setListener(nullptr);
        s_loop->input().setControls(nullptr);
        desk.reset();
        s_loop->detach();
    };
    ASSERT_EQ(app::runScenarioJson(run, "live", dir.path().string(), settings), app::RunOk);

    nlohmann::json recorded = recorder.scenario();
    // The live session closed the panel by a step before the player's input.
    recorded["steps"].insert(recorded["steps"].begin(), run["steps"][0]);
    // This last step adds one line to the replay's trace, holding the player's final position.
    recorded["steps"].push_back({{"get", kPlayer}, {"field", "position"}});
    // A recording without touches would mean the session's input was never captured, so the
    // comparison would prove little.
    ASSERT_FALSE(recorded["steps"].dump().find("touches") == std::string::npos) << recorded.dump();
    // Neither setup nor afterFrame is set, so the replay has no window loop and its input comes
    // from the recorded steps alone.
    app::RunSettings headless;
    headless.traceLine = [&](const std::string& l) { replay.push_back(l); };
    headless.errorLine = [](const std::string& l) { ADD_FAILURE() << l; };
    ASSERT_EQ(app::runScenarioJson(recorded, "session", dir.path().string(), headless), app::RunOk);
    ASSERT_FALSE(replay.empty());
    const nlohmann::json end = nlohmann::json::parse(replay.back());
    // The line for the added position step has no partner in the live trace, so it is removed
    // before the two are compared line by line.
    replay.pop_back();
    EXPECT_EQ(live, replay);
    ASSERT_TRUE(end.contains("value")) << end.dump();
    const Vec3 replayEnd(end["value"][0].get<float>(), end["value"][1].get<float>(),
                         end["value"][2].get<float>());
    // Positions are compared as well as traces, since a drift in walking need not show up in a
    // trace line.
    EXPECT_NEAR(replayEnd.x, liveEnd.x, 1e-4f);
    EXPECT_NEAR(replayEnd.z, liveEnd.z, 1e-4f);
}

} // namespace
} // namespace tether::testing
