/*
 * Plays the game in a window. A plain game runs its own frame loop, a traced or recorded one is
 * wrapped as a one-step scenario, and a scenario file drives the window by its steps. Each way
 * first finds the starting scene and builds it on trial, so bad content ends the command before a
 * window opens. Sound, overlay and reloader are then created around the window loop, tied to the
 * engine for the run and untied before the engine goes.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/Scenario.h"
#include "app/ScenarioRecorder.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/JsonText.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/ContentWatcher.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

#ifdef TETHER_HAS_WINDOW
#include "platform/audio/SdlMixerOutput.h"
#include "platform/render/PlayLoop.h"
#include "player/DeskControls.h"
#ifdef TETHER_HAS_OVERLAY
#include "app/DevPanels.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/render/DevOverlay.h"
#endif
#endif

namespace tether::app {

namespace {

namespace fs = std::filesystem;

void say(const std::string& line) {
    std::fprintf(stderr, "tether play: %s\n", oneLine(line).c_str());
}

#ifdef TETHER_HAS_WINDOW

// The progress store of this user: $XDG_DATA_HOME/tether, else
// ~/.local/share/tether (the folder is made when missing).
std::string userStore() {
    fs::path dir;
    // A relative XDG_DATA_HOME is passed over, as is an empty one. With it set to /data the store
    // is /data/tether/progress.db. When HOME gives no folder either, the empty result tells the
    // caller to do without a store file.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = fs::path(home) / ".local" / "share";
    else
        return "";
    dir /= "tether";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return (dir / "progress.db").string();
}

// The scene name a scene file declares; its file name when it declares none.
std::string declaredName(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // Parsing without exceptions: a missing or broken file yields a discarded value, which is no
    // object, so the name falls back to the file's stem, as Boot for scenes/Boot.json.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_object() && doc.contains("scene") && doc["scene"].is_string())
        return doc["scene"].get<std::string>();
    return fs::path(file).stem().string();
}

// The file of the first scene: the named one or build index 0 of the game's
// build list, or of a scenario's own. Empty with the reason when none.
std::string startFile(const std::string& name, int index, const std::vector<std::string>* files,
                      std::string& error) {
    // A name wins over the index. In a scenario's own list the name is compared with what each
    // file declares, which means opening files until one matches; the first match is taken.
    if (files) {
        for (size_t i = 0; i < files->size(); ++i)
            if (name.empty() ? static_cast<int>(i) == index : declaredName((*files)[i]) == name)
                return (*files)[i];
    } else {
        Engine scratch;
        SceneManager manager(scratch);
        if (!manager.loadBuildFile(SceneManager::defaultBuildFile(), error)) return "";
        const auto& build = manager.buildList();
        const int i = name.empty() ? index : manager.buildIndexOf(name);
        if (i >= 0 && i < static_cast<int>(build.size())) return build[static_cast<size_t>(i)].file;
    }
    error = name.empty() ? "no scene at build index " + std::to_string(index)
                         : "\"" + name + "\" is not a scene of the build list";
    return "";
}

// Builds the first scene in a scratch engine the way `tether check` does, so
// that a broken scene is reported in full before any window opens.
bool sceneIsSound(const std::string& file) {
    std::vector<std::string> problems;
    {
        Engine scratch;
        SceneManager manager(scratch);
        std::string error;
        if (!manager.loadBuildFile(SceneManager::defaultBuildFile(), error))
            problems.push_back(error);
        AssetStore store;
        SceneLoader loader(scratch, store);
        LoadedScene loaded;
        SceneLoadOptions options;
        // Built but not activated, and beside rather than in place of a current scene, so the
        // trial runs no component.
        options.activate = false;
        options.replaceCurrent = false;
        loader.loadFile(file, options, loaded, problems);
    }
    if (problems.empty()) return true;
    for (auto& p : problems)
        std::printf("%s\n", oneLine(p).c_str());
    std::fflush(stdout);
    say(std::to_string(problems.size()) + " problem(s) in " + file + "; no window opened");
    return false;
}

render::WindowOptions windowOptions(const PlayOptions& o) {
    render::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    return w;
}

// True when no screenshot was wanted, so callers need no test of their own; a false result turns a
// good exit code into an error.
bool finish(const PlayOptions& o, const render::PlayLoop& loop) {
    if (o.screenshot.empty()) return true;
    std::string error;
    if (!loop.screenshot(o.screenshot, error)) {
        say("no screenshot: " + error);
        return false;
    }
    return true;
}

#ifdef TETHER_HAS_OVERLAY
// The F1 overlay and the visible ads, drawn over the game.
struct Overlay {
    render::PlayLoop& loop;
    render::DevOverlay overlay;
    // The loop holds on to the overlay from here until the destructor removes it, so this object
    // must be declared after the loop and must not outlive it.
    explicit Overlay(render::PlayLoop& l) : loop(l), overlay(l.window()) {
        addGamePanels(overlay);
        loop.addHook(&overlay);
    }
    ~Overlay() { loop.removeHook(&overlay); }
    void attach(Engine* engine) { overlay.setEngine(engine); }
    void report(const std::string& problem) { overlay.report(problem); }
};
#else
struct Overlay {
    explicit Overlay(render::PlayLoop&) {}
    void attach(Engine*) {}
    void report(const std::string&) {}
};
#endif

// Hot reload for designers: when the current scene's file, a prefab or an
// asset file changes, the scene loads again (the store stays as it is). A
// file with problems is reported and the running scene stays.
class Reloader {
  public:
    Reloader(bool on, Overlay& overlay) : m_on(on), m_overlay(overlay) {}

    // Meant to be called after each frame. A reload asked for in one call is judged in the next,
    // because loadScene only requests it. The outcome is therefore reported before new changes are
    // polled: if polling came first, a fresh request would be judged at once by the problems of an
    // earlier load.
    void afterFrame() {
        if (!m_on) return;
        SceneManager* scenes = SceneManager::instance();
        if (!scenes) return;
        if (!m_watcher) start(*scenes);
        if (m_reloading) {
            m_reloading = false;
            if (scenes->lastProblems().empty()) {
                say("watch: " + scenes->activeSceneName() + " reloaded");
            } else {
                say("watch: " + scenes->activeSceneName() + " was not reloaded; it plays on");
                for (const std::string& p : scenes->lastProblems()) {
                    say("watch: " + p);
                    m_overlay.report(p);
                }
            }
        }
        for (const std::string& file : m_watcher->poll()) {
            if (!concerns(*scenes, file)) continue;
            say("watch: " + file + " changed; reloading " + scenes->activeSceneName());
            scenes->loadScene(scenes->activeSceneName());
            m_reloading = true;
            // One reload takes in the other files changed so far, so the rest of this poll is
            // dropped.
            break;
        }
    }

  private:
    void start(SceneManager& scenes) {
        std::vector<std::string> roots;
        for (const auto& e : scenes.buildList())
            roots.push_back(fs::absolute(e.file).lexically_normal().string());
        if (!scenes.prefabsDir().empty()) {
            // Paths are made absolute and normal because concerns compares them as text. The asset
            // folder is taken to sit beside the prefabs: /game/prefabs gives /game/assets.
            const fs::path prefabs = fs::absolute(scenes.prefabsDir()).lexically_normal();
            m_dirs = {prefabs.string(), (prefabs.parent_path() / "assets").string()};
            roots.insert(roots.end(), m_dirs.begin(), m_dirs.end());
        }
        m_watcher = std::make_unique<ContentWatcher>(roots);
        say("watch: watching " + std::to_string(roots.size()) + " scene files and folders");
    }
    // The current scene's own file, or any prefab or asset file.
    bool concerns(SceneManager& scenes, const std::string& file) const {
        // The added slash keeps the match to whole folder names: with /game/prefabs, a file in
        // /game/prefabs-old does not count.
        for (const std::string& dir : m_dirs)
            if (file.rfind(dir + "/", 0) == 0) return true;
        const int i = scenes.buildIndexOf(scenes.activeSceneName());
        return i >= 0 && fs::absolute(scenes.buildList()[static_cast<size_t>(i)].file)
                                 .lexically_normal()
                                 .string() == file;
    }

    bool m_on;
    Overlay& m_overlay;
    std::unique_ptr<ContentWatcher> m_watcher;
    std::vector<std::string> m_dirs;
    bool m_reloading = false;
};

// Esc: from a chapter back to the menu; from the menu (or with no menu to
// go back to) the window closes. True to close.
bool escapeCloses(SceneManager& scenes) {
    const std::string& now = scenes.activeSceneName();
    if (now == "Boot" || now == "MainScene" || scenes.buildIndexOf("MainScene") < 0) return true;
    scenes.loadScene("MainScene");
    return false;
}

// The engine's screen of a window: 1080 units tall, as wide as its shape.
int screenWidthOf(render::PlayLoop& loop) {
    int w = 1, h = 1;
    loop.window().drawableSize(w, h);
    // A 1280 by 1024 window gives 1080 * 1280 / 1024 = 1350 units. The lower limits cover a window
    // with no height, which would divide by zero, and one with no width.
    return std::max(1, static_cast<int>(std::lround(1080.0 * w / std::max(h, 1))));
}

// Checks the first scene, then opens the window: 0, or the exit code of what
// stopped it (the scene's problems are printed as `tether check` prints them).
int openWindowFor(const PlayOptions& o, render::PlayLoop& loop) {
    std::string error;
    const std::string file = startFile(o.scene, 0, nullptr, error);
    if (file.empty()) {
        say(error);
        return 2;
    }
    if (!sceneIsSound(file)) return 1;
    if (!loop.open(windowOptions(o), error)) {
        say(error);
        return 2;
    }
    return 0;
}

int playScene(const PlayOptions& o) {
    render::PlayLoop loop;
    if (const int code = openWindowFor(o, loop)) return code;
    std::string error;
    const std::string store = o.prefsPath.empty() ? userStore() : o.prefsPath;
    PrefStore::use(store.empty() ? PrefStore::memory() : PrefStore::openFile(store));
    // Written after the store is chosen and before any scene loads, so the first scene already
    // finds this chapter.
    if (o.chapter >= 0) PrefStore::setInt("chapter", o.chapter);

    // Sound: without a device one warning, then silent play.
    SdlMixerOutput sound;
    sound.open();
    Overlay overlay(loop);
    Reloader reloader(o.watch, overlay);
    int code = 0;
    {
        // The inner block destroys the engine while the sound, the overlay, the loop and the
        // progress store it was using still exist.
        Engine engine;
        setAudioOutput(engine, &sound); // before the first scene, so its sounds are heard
        auto& scenes = engine.service<SceneManager>();
        if (!scenes.loadBuildFile(SceneManager::defaultBuildFile(), error)) {
            say(error);
            return 2;
        }
        const std::string name = o.scene.empty() ? scenes.buildList().front().name : o.scene;
        if (!scenes.loadNow(name, error)) {
            say(error);
            return 1;
        }
        if (!loop.attach(engine, true, error)) {
            say(error);
            return 2;
        }
        DeskControls desk(engine);
        loop.input().setControls(&desk);
        overlay.attach(&engine);
        while (loop.frame()) {
            // Checked after the frame, so a limit of 3 stops once three frames have been shown; a
            // limit of 0 never stops the loop.
            if (o.frames > 0 && loop.framesShown() >= o.frames) break;
            if (loop.takeEscape() && escapeCloses(scenes)) break;
            reloader.afterFrame();
        }
        if (!finish(o, loop)) code = 2;
        // The desk controls and the engine end with this block but the loop and the overlay live
        // on, so their pointers are cleared here first.
        overlay.attach(nullptr);
        loop.input().setControls(nullptr);
        loop.detach();
        setAudioOutput(engine, nullptr);
    }
    PrefStore::use(nullptr);
    return code;
}

// A session that is traced or recorded runs as a scenario whose only step is
// "play until the window closes", so its trace is the one `tether run` prints
// and the recording replays it headless.
int playSession(const PlayOptions& o) {
    render::PlayLoop loop;
    if (const int code = openWindowFor(o, loop)) return code;
    std::string error;
    Engine scratch;
    SceneManager build(scratch);
    if (!build.loadBuildFile(SceneManager::defaultBuildFile(), error)) {
        say(error);
        return 2;
    }
    const std::string start = o.scene.empty() ? build.buildList().front().name : o.scene;

    // The store as the session starts.
    const std::string store = o.prefsPath.empty() ? userStore() : o.prefsPath;
    // The file is opened briefly to apply the chosen chapter and copy the entries, then released,
    // because the run below is given its path. The copy goes into the recording, so a replay
    // starts from the same progress without the player's file.
    nlohmann::json prefs = nlohmann::json::object();
    {
        std::unique_ptr<PrefBackend> opened;
        if (!store.empty()) opened = PrefStore::openFile(store, error);
        if (!store.empty() && !opened) {
            say("progress store " + store + ": " + error);
            return 2;
        }
        PrefStore::use(std::move(opened));
        if (o.chapter >= 0) PrefStore::setInt("chapter", o.chapter);
        for (const auto& [k, v] : PrefStore::entries())
            prefs[k] = v;
        PrefStore::use(nullptr);
    }

    // Shared by the run and the recording: the same fixed step, seed and screen are what let a
    // replay follow the session. A 1280 by 720 window gives a screen of 1920 by 1080.
    nlohmann::json head{{"start", start},
                        {"dt", render::PlayLoop::kStep},
                        {"seed", 1},
                        {"screen", {screenWidthOf(loop), 1080}}};
    nlohmann::json run = head;
    if (store.empty())
        run["prefs"] = prefs;
    else
        run["prefs_file"] = fs::absolute(store).string();
    run["steps"] = {{{"frames", o.frames > 0 ? o.frames : 1000000000}}};

    // Scene files are written relative to the recording's folder: with /game/rec/a.json,
    // /game/scenes/Boot.json becomes ../scenes/Boot.json, so the tree can be moved as a whole.
    const fs::path recordDir =
        o.record.empty() ? fs::current_path() : fs::absolute(o.record).parent_path();
    nlohmann::json files = nlohmann::json::array();
    for (const auto& entry : build.buildList())
        files.push_back(fs::absolute(entry.file).lexically_relative(recordDir).generic_string());
    head["build"] = files;
    head["prefs"] = prefs;
    ScenarioRecorder recorder(head);

    SdlMixerOutput sound;
    sound.open();
    std::unique_ptr<DeskControls> desk;
    Overlay overlay(loop);
    Reloader reloader(o.watch, overlay);
#ifdef TETHER_HAS_OVERLAY
    overlay.overlay.setAdClickListener(
        [&](AdFormat format) { recorder.adClick(adFormatName(format)); });
#endif
    RunSettings settings;
    settings.quiet = !o.trace;
    bool attached = false;
    Engine* played = nullptr;
    settings.setup = [&](Engine& engine) {
        played = &engine;
        setAudioOutput(engine, &sound);
        // A failed attach cannot stop the runner from here. It is remembered instead: afterFrame
        // then returns false at its first call, and a good exit code is turned into an error
        // below.
        attached = loop.attach(engine, false, error);
        if (!attached) say(error);
        desk = std::make_unique<DeskControls>(engine);
        loop.input().setControls(desk.get());
        loop.input().setListener([&](const FrameInput& in) { recorder.input(in); });
        overlay.attach(&engine);
    };
    settings.afterFrame = [&] {
        // Counted before anything can end the run, so the recording includes the last frame. Esc
        // ends a session outright, unlike plain play, where it leads from a chapter back to the
        // menu.
        recorder.frameRan();
        if (!attached || !loop.present() || loop.takeEscape()) return false;
        reloader.afterFrame();
        return !(o.frames > 0 && loop.framesShown() >= o.frames);
    };
    settings.teardown = [&] {
        overlay.attach(nullptr);
        loop.input().setListener(nullptr);
        loop.input().setControls(nullptr);
        // Released only after the input has let go of it, and while the engine it was built on
        // still exists.
        desk.reset();
        loop.detach();
        if (played) setAudioOutput(*played, nullptr);
    };
    int code = runScenarioJson(run, "session", fs::current_path().string(), settings);
    if (!attached && code == RunOk) code = RunError;
    // The recording is written whatever the run's result, and an error code the run already gave
    // is not overwritten.
    if (!o.record.empty() && !recorder.write(o.record, error)) {
        say(error);
        if (code == RunOk) code = RunError;
    }
    if (!finish(o, loop) && code == RunOk) code = RunError;
    return code;
}

int playScenario(const PlayOptions& o) {
    if (!o.prefsPath.empty() || o.chapter >= 0) {
        say("--prefs and --chapter do not go with --scenario: the scenario sets its own store");
        return 2;
    }
    std::ifstream in(o.scenario, std::ios::binary);
    std::error_code ec;
    // On Linux a folder can be opened as a stream without an error, hence the separate test.
    if (!in || fs::is_directory(o.scenario, ec)) {
        say(o.scenario + ": no such scenario file");
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    Scenario sc;
    sc.file = o.scenario;
    sc.dir = fs::path(o.scenario).parent_path().string();
    std::string error;
    // Parsed here only to find the starting scene and report errors before a window opens; the
    // runner is given the file's path, not this result.
    if (!parseJsonText(text.str(), doc, error) || !parseScenario(doc, sc, error)) {
        say(o.scenario + ": " + error);
        return 2;
    }
    const std::string file = startFile(sc.start.value_or(""), sc.startIndex,
                                       sc.customBuild ? &sc.buildFiles : nullptr, error);
    if (file.empty()) {
        say(o.scenario + ": " + error);
        return 2;
    }
    if (!sceneIsSound(file)) return 1;

    render::PlayLoop loop;
    if (!loop.open(windowOptions(o), error)) {
        say(error);
        return 2;
    }
    loop.setFeedInput(false);
    SdlMixerOutput sound;
    sound.open();
    Overlay overlay(loop);
    Reloader reloader(o.watch, overlay);
    RunSettings settings;
    bool attached = false;
    Engine* played = nullptr;
    settings.setup = [&](Engine& engine) {
        played = &engine;
        setAudioOutput(engine, &sound);
        attached = loop.attach(engine, false, error);
        if (!attached) say(error);
        overlay.attach(&engine);
    };
    settings.afterFrame = [&] {
        if (!attached) return false;
        // The result is held until the reloader has had its turn. Esc is not asked for here:
        // closing the window or reaching the frame limit ends the run early.
        const bool open = loop.present();
        reloader.afterFrame();
        return open && !(o.frames > 0 && loop.framesShown() >= o.frames);
    };
    settings.teardown = [&] {
        overlay.attach(nullptr);
        loop.detach();
        if (played) setAudioOutput(*played, nullptr);
    };
    int code = runScenarioFile(o.scenario, settings);
    if (!attached && code == RunOk) code = RunError;
    if (!finish(o, loop) && code == RunOk) code = RunError;
    return code;
}

#endif

} // namespace

int playGame(const PlayOptions& options) {
#ifdef TETHER_HAS_WINDOW
    if (!options.scenario.empty()) {
        if (!options.record.empty()) {
            say("--record does not go with --scenario: the scenario is the session already");
            return 2;
        }
        return playScenario(options);
    }
    // Tracing and recording both go through the scenario runner, so either option selects the
    // session; plain play keeps its own loop, with Esc leading back to the menu.
    return options.record.empty() && !options.trace ? playScene(options) : playSession(options);
#else
    (void)options;
    say("this build has no window");
    return 2;
#endif
}

} // namespace tether::app
