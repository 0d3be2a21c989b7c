// The game in the browser: the page's program. It starts as `tether play`
// does (build index 0, the same frame, fixed step, input and desk controls),
// but the browser's animation frames drive the loop, SDL brings the page's
// touch events as fingers, and progress is kept in the browser's IndexedDB
// (see index.html).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <emscripten.h>

#include "flow/GameManager.h"
#include "game/RegisterTypes.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SdlMixerOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gfx/Camera.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/PlayLoop.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "player/DeskControls.h"

// The page's side (web/index.html).
EM_JS(void, tether_page_flush_store, (), {
    if (Module.tetherFlushStore) Module.tetherFlushStore();
});
EM_JS(int, tether_page_has_storage, (), { return Module.tetherStorage ? 1 : 0; });
EM_JS(void, tether_page_frame, (double shown), {
    if (Module.tetherFrame) Module.tetherFrame(shown);
});

namespace tether::web {

namespace {

// The page mounts IndexedDB at /store before the program starts.
constexpr const char* kStoreFile = "/store/progress.db";

// Every write reaches SQLite's file at once; this copies the files to
// IndexedDB right after, so a reload or a closed tab loses nothing.
class PersistedStore : public PrefBackend {
  public:
    explicit PersistedStore(std::unique_ptr<PrefBackend> inner) : m_inner(std::move(inner)) {}
    std::optional<int> read(std::string_view key) override { return m_inner->read(key); }
    void write(std::string_view key, int value) override {
        m_inner->write(key, value);
        flush();
    }
    std::vector<std::pair<std::string, int>> entries() override { return m_inner->entries(); }
    static void flush() { tether_page_flush_store(); }

  private:
    std::unique_ptr<PrefBackend> m_inner;
};

bool storageReady() {
    return tether_page_has_storage() == 1;
}

std::unique_ptr<PrefBackend> openStore() {
    if (!storageReady()) {
        Log::warning("this browser keeps no stored data here (private browsing?): progress is "
                     "kept only until the page closes");
        return PrefStore::memory();
    }
    // As on the desktop: a store that cannot be read is moved aside and a
    // fresh one takes its place; the move is written out at once too.
    auto store = PrefStore::openFile(kStoreFile);
    PersistedStore::flush();
    return std::make_unique<PersistedStore>(std::move(store));
}

struct Game {
    render::PlayLoop loop;
    SdlMixerOutput sound;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<DeskControls> desk;
};

Game* g_game = nullptr;

void frame() {
    Game& game = *g_game;
    if (!game.loop.frame()) {
        emscripten_cancel_main_loop();
        return;
    }
    // Escape leaves a chapter for the menu; a page is not closed by a key.
    if (game.loop.takeEscape()) {
        auto& scenes = game.engine->service<SceneManager>();
        const std::string& now = scenes.activeSceneName();
        if (now != "Boot" && now != "MainScene" && scenes.buildIndexOf("MainScene") >= 0)
            scenes.loadScene("MainScene");
    }
    tether_page_frame(static_cast<double>(game.loop.framesShown()));
}

int start() {
    registerAllTypes();
    // The content is packed with the page under /content.
    setenv("TETHER_CONTENT", "/content", 1);

    auto* game = new Game();
    std::string error;
    render::WindowOptions options;
    if (!game->loop.open(options, error)) {
        std::fprintf(stderr, "tether: %s\n", error.c_str());
        return 2;
    }
    PrefStore::use(openStore());

    // Browsers start sound only after a touch or a key; the page resumes it
    // then (SDL's audio context), so the device is opened now.
    game->sound.open();
    game->engine = std::make_unique<Engine>();
    Engine& engine = *game->engine;
    setAudioOutput(engine, &game->sound); // before the first scene, so its sounds are heard
    auto& scenes = engine.service<SceneManager>();
    if (!scenes.loadBuildFile(SceneManager::defaultBuildFile(), error) ||
        !scenes.loadNow(scenes.buildList().front().name, error) ||
        !game->loop.attach(engine, true, error)) {
        std::fprintf(stderr, "tether: %s\n", error.c_str());
        return 2;
    }
    game->desk = std::make_unique<DeskControls>(engine);
    game->loop.input().setControls(game->desk.get());
    g_game = game;
    return 0;
}

} // namespace

} // namespace tether::web

// What the page (and its smoke test) may ask of the running game.
extern "C" {

/// A JSON object: frames shown, the active scene, the stored chapter, the
/// chapter being played (-1 outside the game scene), the main camera's
/// position and forward direction, the engine's screen size.
EMSCRIPTEN_KEEPALIVE const char* tether_state() {
    using namespace tether;
    static std::string text;
    if (!web::g_game) return "{}";
    const auto& scenes = web::g_game->engine->service<SceneManager>();
    Vec3 position(0), forward(0);
    if (Camera* c = Camera::main()) {
        position = c->transform().position();
        forward = c->transform().forward();
    }
    const GameManager* game = web::g_game->engine->findObjectOfType<GameManager>();
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%lld,\"scene\":\"%s\",\"chapter\":%d,\"stored\":%s,"
                  "\"playing\":%d,\"position\":[%.4f,%.4f,%.4f],\"forward\":[%.5f,%.5f,%.5f],"
                  "\"screen\":[%d,%d]}",
                  static_cast<long long>(web::g_game->loop.framesShown()),
                  scenes.activeSceneName().c_str(), PrefStore::getInt("chapter", -1),
                  PrefStore::hasKey("chapter") ? "true" : "false", game ? game->index : -1,
                  position.x, position.y, position.z, forward.x, forward.y, forward.z,
                  Input::screenWidth(), Input::screenHeight());
    text = buf;
    return text.c_str();
}

/// The screen rect of the object at `path` as fractions of the screen from
/// the top-left corner, "[left,top,right,bottom]"; "null" when it is not
/// there or not active.
EMSCRIPTEN_KEEPALIVE const char* tether_rect(const char* path) {
    using namespace tether;
    static std::string text;
    if (!web::g_game) return "null";
    GameObject* o = web::g_game->engine->findPath(path);
    if (!o || !o->activeInHierarchy()) return "null";
    const Rect r = RectTransform::screenRectOf(*o);
    const float w = static_cast<float>(Input::screenWidth());
    const float h = static_cast<float>(Input::screenHeight());
    char buf[160];
    std::snprintf(buf, sizeof buf, "[%.5f,%.5f,%.5f,%.5f]", r.min.x / w, 1 - r.max.y / h,
                  r.max.x / w, 1 - r.min.y / h);
    text = buf;
    return text.c_str();
}
}

int main() {
    const int code = tether::web::start();
    if (code != 0) return code;
    // The browser's animation frames drive the loop; each runs one frame of
    // `tether play`'s loop (one fixed step of the engine).
    emscripten_set_main_loop(tether::web::frame, 0, 1);
    return 0;
}
