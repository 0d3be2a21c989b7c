// Plays MC_maps at each chapter with seeded random input for a set amount of
// game time: touches and drags anywhere, the on-screen controls pressed and
// held in random combinations, keys H, G, R, jump and crouch, panel buttons,
// and scene reloads. It fails on an error-level log line that the content
// does not expect (tests/soak/expected-errors.txt), on a frame that does not
// end (a watchdog), on a store that no longer opens; a crash or a sanitizer
// report ends the process by itself. docs/soak.md has the long command.
//   monkey [--seconds S] [--chapters 0,1,2] [--seed N] [--dt D] [--scene NAME]
//          [--build FILE] [--expected FILE] [--hang-seconds H]
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/RegisterTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "soak/SoakCounts.h"

namespace {

using namespace tether;
namespace fs = std::filesystem;

struct Options {
    double seconds = 60; // game time per chapter
    std::vector<int> chapters{0, 1, 2, 3, 4, 5, 6};
    uint64_t seed = 1;
    // Fixed step in seconds: 60 s at 1/30 makes 1800 frames per chapter.
    double dt = 1.0 / 30.0;
    std::string scene = "MC_maps";
    std::string build; // empty: the game's build list
    std::string expected = TETHER_SOURCE_DIR "/tests/soak/expected-errors.txt";
    // Wall-clock seconds allowed for one frame, unlike the game time above.
    int hangSeconds = 60;
};

constexpr int kWidth = 1920, kHeight = 1080;
const char* const kKeys[] = {"H", "G", "R", "Space", "C", "LeftControl"};
const char* const kControls[] = {"/Canvas/Stick", "/Canvas/FireBlue",         "/Canvas/FireRed",
                                 "/Canvas/Jump",  "/Canvas/Crouch",           "/Canvas/LookArea",
                                 "/Canvas/Intro", "/Canvas/MessageBox/Button"};

// Error lines: those the content expects (a substring per line of the
// expected file) are counted; any other is a failure, the first few shown.
struct ErrorWatch : LogSink {
    std::vector<std::string> expected;
    int expectedSeen = 0;
    int unexpected = 0;
    void write(LogLevel level, std::string_view text) override {
        if (level != LogLevel::Error) return;
        for (const std::string& e : expected)
            if (text.find(e) != std::string_view::npos) {
                // Returns at the first match, so a line that fits several entries counts once.
                ++expectedSeen;
                return;
            }
        // The count goes on past five; only the printing stops, and the exit code depends on the
        // count.
        if (++unexpected <= 5)
            std::fprintf(stderr, "monkey: error line: %.*s\n", int(text.size()), text.data());
    }
};

// A file that cannot be read gives an empty list, which makes every error line unexpected. Blank
// lines must be dropped: an empty substring is found in any text and would excuse every error.
std::vector<std::string> readExpected(const std::string& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

// The last frame's start; a frame longer than the limit ends the process.
std::atomic<int64_t> g_frameStart{0};
// Set by main after the last chapter to let the watchdog thread return.
std::atomic<bool> g_done{false};

// Uses the steady clock, so a change of the system time cannot look like a hang.
int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs on its own thread and polls four times a second. A start of 0 means no frame is being
// stepped, so scene setup and the choice of input are not timed. Whole seconds are compared with a
// strict greater-than: a limit of 60 trips at a difference of 61.
void watchdog(int limit) {
    while (!g_done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        // Read once into a local, because the main thread may set it to 0 between the test and the
        // subtraction.
        const int64_t start = g_frameStart;
        if (start != 0 && nowSeconds() - start > limit) {
            std::fprintf(stderr, "monkey: a frame has not ended in %d s (hang)\n", limit);
            std::fflush(stderr);
            // Ends the process without destructors or exit handlers, which could wait on the stuck
            // main thread. Code 3 sets a hang apart from a failed run (1) and bad usage (2).
            std::_Exit(3);
        }
    }
}

// Plays one chapter and is then discarded. Its choices of input come from m_rng, while fingers,
// held keys and the pointer persist from frame to frame, so gestures span many frames.
class Monkey {
  public:
    // The factor keeps nearby seeds apart: seed 1 with chapter 1 gives 7920, seed 2 with chapter 0
    // gives 15838.
    Monkey(const Options& o, int chapter, const std::string& store)
        : m_o(o), m_chapter(chapter), m_store(store), m_rng(o.seed * 7919 + chapter) {}

    // Presses, clicks and reloads are counted as they happen; the other figures are set after the
    // last frame and stay zero when setup fails.
    struct Figures {
        double gameSeconds = 0;
        int64_t frames = 0;
        int reloads = 0, clicks = 0, presses = 0;
        soak::Counts counts;
    };

    // Returns false only when setup fails. Error lines logged during play go to the ErrorWatch and
    // do not end the run.
    bool run(Figures& f) {
        Engine engine;
        std::string error;
        auto backend = PrefStore::openFile(m_store, error);
        if (!backend) {
            std::fprintf(stderr, "monkey: the store does not open: %s\n", error.c_str());
            return false;
        }
        PrefStore::use(std::move(backend));
        // Both keys are written before the scene loads, so whatever reads them during the load
        // gets this chapter. The store is shared by all chapters of a run, so other keys keep what
        // earlier chapters left.
        PrefStore::setInt("chapter", m_chapter);
        PrefStore::setInt("TotalPassChapter", m_chapter);
        InputFeed::reset();
        InputFeed::screenSize(kWidth, kHeight);
        // Seeds the engine's own generator; m_rng stays separate and drives the input.
        Random::seed(m_o.seed + m_chapter);
        SceneManager& scenes = engine.service<SceneManager>();
        if (!scenes.loadBuildFile(SceneManager::defaultBuildFile(), error)) {
            std::fprintf(stderr, "monkey: %s\n", error.c_str());
            return false;
        }
        // Comes after the default list is loaded, so that the single entry for the given file
        // replaces it.
        if (!m_o.build.empty()) scenes.setBuildList({{m_o.scene, m_o.build}});
        if (!scenes.loadNow(m_o.scene, error)) {
            std::fprintf(stderr, "monkey: chapter %d: %s\n", m_chapter, error.c_str());
            return false;
        }
        // Rounds instead of truncating, since a quotient a hair below 1800 would lose a frame.
        const int64_t frames = std::llround(m_o.seconds / m_o.dt);
        for (int64_t i = 0; i < frames; ++i) {
            act(engine, scenes, f);
            // Set after act, so that the watchdog times the step alone.
            g_frameStart = nowSeconds();
            engine.step(m_o.dt);
            g_frameStart = 0;
            // Tapped keys are released after the step, so that the step sees them down.
            for (const std::string& k : m_taps)
                InputFeed::keyUp(k);
            m_taps.clear();
        }
        f.frames = frames;
        f.gameSeconds = static_cast<double>(frames) * m_o.dt;
        // Taken while the engine and its scene are still alive.
        f.counts = soak::Counts::of(engine);
        // Keys and fingers may still be down at the end; they must not carry over to the next
        // chapter.
        InputFeed::reset();
        return true;
    }

  private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    // Gives 0 to n - 1, so n must be at least 1; click returns early on an empty list for this
    // reason.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // Reaches 50 pixels past each edge, so positions off the screen occur too.
    Vec2 anywhere() {
        return Vec2(std::uniform_real_distribution<float>(-50, kWidth + 50)(m_rng),
                    std::uniform_real_distribution<float>(-50, kHeight + 50)(m_rng));
    }

    // Each roll is independent, so one frame can bring several kinds of input. The odds are per
    // frame, not per second: 0.08 gives about 2.4 control events a second at 30 frames, and half
    // that at 15.
    void act(Engine& engine, SceneManager& scenes, Figures& f) {
        touch();
        if (chance(0.05)) {
            const char* key = kKeys[pick(std::size(kKeys))];
            // Half of the key events are taps, a quarter press and hold, and a quarter release,
            // whether or not the key is down.
            if (chance(0.5)) {
                InputFeed::keyDown(key);
                m_taps.push_back(key);
            } else if (chance(0.5)) {
                InputFeed::keyDown(key);
            } else {
                InputFeed::keyUp(key);
            }
        }
        if (chance(0.08)) control(engine, f);
        if (chance(0.01)) click(engine, f);
        if (chance(0.02)) InputFeed::mouseAxes(float(pick(41) - 20), float(pick(41) - 20));
        // About once a minute of game time at 30 frames a second.
        if (chance(1.0 / 1800)) {
            // Fingers and pointer state are kept, so a drag can begin before a reload and end
            // after it.
            scenes.loadScene(m_o.scene);
            ++f.reloads;
        }
    }

    // Up to three fingers that go down, slide and lift anywhere.
    void touch() {
        if (!chance(0.3)) return;
        std::vector<Touch> list;
        // The index advances only past fingers that stay; erasing one moves the next into its
        // place.
        for (size_t i = 0; i < m_fingers.size();) {
            Touch t;
            t.fingerId = m_fingers[i].id;
            if (chance(0.1)) {
                t.phase = chance(0.9) ? TouchPhase::Ended : TouchPhase::Canceled;
                t.position = m_fingers[i].at;
                list.push_back(t);
                m_fingers.erase(m_fingers.begin() + static_cast<long>(i));
                continue;
            }
            const Vec2 delta(float(pick(121) - 60), float(pick(121) - 60));
            m_fingers[i].at += delta;
            // Each axis moves by -60 to 60, so a finger rarely stays exactly still.
            t.phase = delta == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
            t.position = m_fingers[i].at;
            t.deltaPosition = delta;
            list.push_back(t);
            ++i;
        }
        // Runs after the loop, so a new finger reports only Began in this frame and can slide or
        // lift from the next call on. Ids keep rising and are not reused within a chapter.
        if (m_fingers.size() < 3 && chance(0.3)) {
            Finger f{m_nextFinger++, anywhere()};
            m_fingers.push_back(f);
            Touch t;
            t.fingerId = f.id;
            t.phase = TouchPhase::Began;
            t.position = f.at;
            list.push_back(t);
        }
        InputFeed::touches(list);
    }

    // A pointer down, drag or up on one of the on-screen controls.
    void control(Engine& engine, Figures& f) {
        GameObject* o = engine.findPath(kControls[pick(std::size(kControls))]);
        // The scene may lack this control; the pointer state then stays as it was.
        if (!o) return;
        const int kind = pick(3);
        // With no pointer down, any roll becomes a Down, so a Drag or Up always has a Down before
        // it. The control is picked afresh each time, so the three may land on different ones, and
        // a second Down can come without an Up.
        if (kind == 0 || !m_pointerDown) {
            m_pointer = anywhere();
            std::string why;
            EventSystem::pointer(*o, PointerEventKind::Down, m_pointer, why);
            m_pointerDown = true;
            ++f.presses;
        } else if (kind == 1) {
            m_pointer += Vec2(float(pick(201) - 100), float(pick(201) - 100));
            std::string why;
            EventSystem::pointer(*o, PointerEventKind::Drag, m_pointer, why);
        } else {
            std::string why;
            EventSystem::pointer(*o, PointerEventKind::Up, m_pointer, why);
            m_pointerDown = false;
        }
    }

    // A press of any button in the scene, active or not: blocked ones stay unpressed.
    void click(Engine& engine, Figures& f) {
        // Collected anew for each click, because reloads replace the scene's objects and kept
        // pointers would dangle.
        std::vector<GameObject*> buttons;
        engine.forEachObject([&](GameObject& o) {
            if (o.getComponent<Button>()) buttons.push_back(&o);
        });
        if (buttons.empty()) return;
        std::string why;
        // Only clicks that the event system accepts are counted; the reason for a refusal is
        // dropped.
        if (EventSystem::click(*buttons[pick(static_cast<int>(buttons.size()))], why)) ++f.clicks;
    }

    struct Finger {
        int id;
        Vec2 at;
    };
    // A reference: the options must outlive this object, as the ones in main do.
    const Options& m_o;
    int m_chapter;
    std::string m_store;
    std::mt19937_64 m_rng;
    std::vector<Finger> m_fingers;
    int m_nextFinger = 0;
    // Keys pressed by act for a single frame; run releases them after the step and empties the
    // list.
    std::vector<std::string> m_taps;
    Vec2 m_pointer{0};
    bool m_pointerDown = false;
};

// The store must open as it is: not moved aside, nothing left unreadable.
bool storeStillOpens(const std::string& store) {
    std::string error;
    auto again = PrefStore::openFile(store, error);
    if (!again) {
        std::fprintf(stderr, "monkey: the store no longer opens: %s\n", error.c_str());
        return false;
    }
    // Closes this check's handle before the next chapter opens the same file.
    again.reset();
    // Checked separately, since a successful open alone does not show that the old file was kept.
    if (fs::exists(store + ".unreadable")) {
        std::fprintf(stderr, "monkey: the store was moved aside as unreadable\n");
        return false;
    }
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Options come in pairs, so a name without a value is refused.
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--seconds")
            o.seconds = std::atof(v);
        else if (a == "--seed")
            o.seed = std::strtoull(v, nullptr, 10);
        else if (a == "--dt")
            o.dt = std::atof(v);
        else if (a == "--scene")
            o.scene = v;
        else if (a == "--build")
            o.build = v;
        else if (a == "--expected")
            o.expected = v;
        else if (a == "--hang-seconds")
            o.hangSeconds = std::atoi(v);
        else if (a == "--chapters")
            o.chapters = soak::chapterList(v);
        else
            return false;
    }
    // atof and atoi turn text that is not a number into 0, which these limits refuse for the
    // seconds, the step and the hang limit. The step is also a divisor, so it must be above 0.
    return o.seconds > 0 && o.dt > 0 && o.dt <= 1 && !o.chapters.empty() && o.hangSeconds > 0;
}

} // namespace

// Plays the chapters one after another against a single store in a temporary directory. A failed
// setup or a store that does not reopen ends the loop; unexpected error lines let it go on but
// still make the exit code 1.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: monkey [--seconds S] [--chapters 0,1,2] [--seed N] [--dt D] "
                     "[--scene NAME] [--build FILE] [--expected FILE] [--hang-seconds H]\n");
        return 2;
    }
    registerAllTypes();
    ErrorWatch errors;
    errors.expected = readExpected(o.expected);
    Log::addSink(&errors);
    // Started after the options are checked, because returning with an unjoined thread would
    // terminate the process.
    std::thread dog(watchdog, o.hangSeconds);

    char dirTemplate[] = "/tmp/tether-monkey-XXXXXX";
    // mkdtemp fills in the template in place. On failure dir is empty, no chapter runs and the
    // exit code is 1.
    const std::string dir = mkdtemp(dirTemplate) ? dirTemplate : "";
    const std::string store = dir + "/progress.db";
    bool ok = !dir.empty();
    double total = 0;
    for (int chapter : o.chapters) {
        if (!ok) break;
        // The watch counts across all chapters, so the difference gives this chapter's share.
        const int before = errors.unexpected;
        Monkey::Figures f;
        const auto wallStart = std::chrono::steady_clock::now();
        ok = Monkey(o, chapter, store).run(f);
        // Lets go of the store in use before it is opened again for the check.
        PrefStore::use(nullptr);
        ok = ok && storeStillOpens(store);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        total += f.gameSeconds;
        std::printf("chapter %d: %.0f s game time (%lld frames, %.1f s wall), %d reloads, "
                    "%d button presses, %d control presses, %d unexpected error lines; at the "
                    "end %s\n",
                    chapter, f.gameSeconds, static_cast<long long>(f.frames), wall, f.reloads,
                    f.clicks, f.presses, errors.unexpected - before, f.counts.text().c_str());
        std::fflush(stdout);
    }
    g_done = true;
    // The watchdog looks at g_done between sleeps, so this waits about a quarter of a second at
    // most.
    dog.join();
    std::printf("total: %.0f s game time, %d expected and %d unexpected error lines\n", total,
                errors.expectedSeen, errors.unexpected);
    // The sink lives on this stack frame and must be detached before main returns.
    Log::removeSink(&errors);
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
    return ok && errors.unexpected == 0 ? 0 : 1;
}
