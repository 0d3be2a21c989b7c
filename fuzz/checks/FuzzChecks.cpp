/*
 * Feeds one block of bytes to the scene loader, the scenario runner, the asset store or the
 * progress store and returns an empty string when the outcome kept the rules, else a text naming
 * the broken one. Bad input is not a failure in itself: it may be refused, as long as the refusal
 * is explained. check() picks the function for a target, and the scenario and session checks share
 * runScenarioBytes(). They all write under one scratch directory per process, which is emptied at
 * the end of a check because whatever stayed there would be reported against, or read by, a later
 * input.
 */
#include "FuzzChecks.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "game/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/JsonText.h"
#include "platform/scene/AssetStore.h"
#include "platform/scene/ContentRoot.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace tether::fuzz {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Keeps the log off standard error while a check runs.
class Quiet : public LogSink {
  public:
    // The checks declare this before their engine, so it is destroyed after it and also takes what
    // is logged during teardown.
    Quiet() { Log::addSink(this); }
    ~Quiet() override { Log::removeSink(this); }
    void write(LogLevel, std::string_view) override {}
};

void registerOnce() {
    static const bool done = [] {
        registerAllTypes();
        return true;
    }();
    (void)done;
}

// Looks for a carriage return as well as a newline, since either could break a report line in two.
// An empty string passes.
bool oneLine(const std::string& s) {
    return s.find('\n') == std::string::npos && s.find('\r') == std::string::npos;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string scenariosDir() {
    return contentRoot() + "/scenarios";
}

// The fixture scenes, the first file of each scene name, in a fixed order.
const json& fixtureBuild() {
    // Built on the first call and kept, so the directories are walked once per process, not once
    // per input. A missing directory only sets ec and adds no files.
    static const json build = [] {
        std::vector<std::string> files;
        for (const std::string& root :
             {contentRoot() + "/scenes/fixtures", scenariosDir() + "/fixtures"}) {
            std::error_code ec;
            for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end;
                 it.increment(ec))
                if (it->is_regular_file() && it->path().extension() == ".json")
                    files.push_back(it->path().string());
        }
        // Directory order is unspecified, and the loop below keeps the first file of each scene
        // name. Sorting makes that choice repeatable: if a/X.json and b/X.json both name scene X,
        // a/X.json is kept.
        std::sort(files.begin(), files.end());
        json out = json::array();
        std::map<std::string, bool> seen;
        for (const std::string& f : files) {
            json doc;
            std::string error;
            if (!parseJsonText(readFile(f), doc, error) || !doc.is_object() ||
                !doc.contains("scene") || !doc["scene"].is_string())
                continue;
            const std::string name = doc["scene"].get<std::string>();
            if (!SceneManager::isValidSceneName(name) || seen[name]) continue;
            seen[name] = true;
            out.push_back(f);
        }
        return out;
    }();
    return build;
}

// A "build" is kept only when every entry is a fixture scene file.
bool namesFixtures(const json& build) {
    if (!build.is_array() || build.empty()) return false;
    // The trailing slash survives normalising and matters to the prefix test below: without it a
    // sibling directory such as "fixtures2" would match too.
    const std::string scenes = fs::path(contentRoot() + "/scenes/fixtures/").lexically_normal();
    const std::string fixtures = fs::path(scenariosDir() + "/fixtures/").lexically_normal();
    for (const json& e : build) {
        if (!e.is_string()) return false;
        const fs::path p = fs::path(e.get<std::string>());
        // Joining an absolute path to a base discards the base, so such entries are turned away
        // before the join.
        if (p.is_absolute()) return false;
        // Entries are relative to the scenarios directory, and ".." is folded before comparing.
        // "../scenes/fixtures/a.json" becomes scenes/fixtures/a.json under the content root and is
        // accepted, while "fixtures/../../prefabs/a.json" becomes prefabs/a.json and is rejected.
        const std::string full = (fs::path(scenariosDir()) / p).lexically_normal().string();
        if (full.rfind(scenes, 0) != 0 && full.rfind(fixtures, 0) != 0) return false;
    }
    return true;
}

// Frames a run may take: enough for what a small file can say, never more
// than the input's size allows.
int64_t frameBudget(size_t size) {
    // An empty input gets 30 frames, 100 bytes get 130, and from 570 bytes on the cap of 600
    // holds.
    return std::min<int64_t>(600, 30 + static_cast<int64_t>(size));
}

std::string runScenarioBytes(std::string_view bytes, bool onGameBuild) {
    registerOnce();
    const Quiet quiet;
    json doc;
    std::string error;
    if (!parseJsonText(bytes, doc, error)) {
        if (error.empty()) return "unreadable JSON refused without a reason";
        if (!oneLine(error)) return "JSON error on more than one line: " + error;
        return leftovers();
    }
    if (doc.is_object()) {
        // A session run drops the input's own scene list. A scenario run keeps it only if it names
        // fixtures, and otherwise gets the full fixture list.
        if (onGameBuild)
            doc.erase("build");
        else if (!doc.contains("build") || !namesFixtures(doc["build"]))
            doc["build"] = fixtureBuild();
        // Whatever path the input gives is replaced, so the store it asks for lies in the scratch
        // directory, where the cleanup below finds it.
        if (doc.contains("prefs_file")) doc["prefs_file"] = scratchDir() + "/progress.db";
    }
    app::RunSettings s;
    s.quiet = true;
    s.maxFrames = frameBudget(bytes.size());
    std::vector<std::string> errors;
    s.traceLine = [](const std::string&) {};
    s.errorLine = [&](const std::string& line) { errors.push_back(line); };
    const int code = app::runScenarioJson(doc, "fuzz.json", scenariosDir(), s);
    // Exit code and error lines must agree both ways: a failing run has at least one line, and a
    // successful run has none.
    if (code != app::RunOk && errors.empty())
        return "exit " + std::to_string(code) + " unexplained";
    if (code == app::RunOk && !errors.empty()) return "exit 0 with an error line: " + errors[0];
    for (const std::string& e : errors)
        if (!oneLine(e) || e.rfind("tether run: fuzz.json: ", 0) != 0)
            return "error line not located on one line: " + e;
    // The scratch store is the run's own; anything else left is a fault.
    std::error_code ec;
    // The empty suffix is the store file itself. A file that does not exist is no error for
    // remove(), so a run that made no store passes through here unchanged.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(scratchDir() + "/progress.db" + suffix, ec);
    return leftovers();
}

} // namespace

const char* targetName(Target target) {
    switch (target) {
    case Target::SceneLoader:
        return "scene_loader";
    case Target::Scenario:
        return "scenario";
    case Target::AssetFile:
        return "asset_file";
    case Target::ProgressStore:
        return "progress_store";
    case Target::Session:
        return "session";
    }
    return "?";
}

// No default case, so a compiler that warns about unhandled enumerators can point out a new target
// missing here. A value outside the enum gives a non-empty text and so counts as a failure.
std::string check(Target target, std::string_view bytes) {
    switch (target) {
    case Target::SceneLoader:
        return checkSceneLoad(bytes);
    case Target::Scenario:
        return checkScenario(bytes);
    case Target::AssetFile:
        return checkAssetFile(bytes);
    case Target::ProgressStore:
        return checkProgressStore(bytes);
    case Target::Session:
        return checkSession(bytes);
    }
    return "unknown target";
}

namespace {
// Made on first use; removed with everything in it when the process exits.
struct Scratch {
    // mkdtemp() overwrites the six X characters in place, so after the constructor this string
    // holds the real directory name.
    std::string dir = (fs::temp_directory_path() / "tether-fuzz-XXXXXX").string();
    Scratch() {
        if (!mkdtemp(dir.data())) std::abort();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};
} // namespace

const std::string& scratchDir() {
    static const Scratch scratch;
    return scratch.dir;
}

// Reports and deletes in one pass, so a second call straight after finds nothing more to name. Two
// stray files a and b give "left behind: a, b", in whatever order the directory lists them.
std::string leftovers() {
    std::string names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scratchDir(), ec)) {
        names += (names.empty() ? "" : ", ") + entry.path().filename().string();
        fs::remove_all(entry.path(), ec);
    }
    return names.empty() ? "" : "left behind: " + names;
}

std::string checkSceneLoad(std::string_view bytes) {
    registerOnce();
    const Quiet quiet;
    {
        // The inner block destroys the loader, manager and engine before leftovers() looks, so
        // files still present only while they live are not reported.
        Engine engine;
        SceneManager manager(engine);
        std::string error;
        manager.loadBuildFile(SceneManager::defaultBuildFile(), error);
        // Instances in an input reach the shipped prefabs under content/prefabs.
        SceneLoader loader(engine, manager.assets());
        if (!manager.prefabsDir().empty()) loader.setPrefabsDir(manager.prefabsDir());
        std::vector<std::string> problems;
        LoadedScene loaded;
        if (loader.loadText(std::string(bytes), "fuzz.json", "fuzz", {}, loaded, problems)) {
            if (!problems.empty()) return "loaded, yet with a problem: " + problems[0];
            // Two frames make the loaded objects run, so faults that show only after building are
            // reached as well.
            engine.stepFrames(2, 0.02);
        } else {
            if (problems.empty()) return "refused without a problem";
            // A refused load must leave no half-built scene: the engine started empty and has to
            // be empty again.
            if (engine.objectCount() != 0)
                return "refused, yet " + std::to_string(engine.objectCount()) + " objects remain";
            for (const std::string& p : problems)
                if (!oneLine(p) || p.rfind("fuzz.json: ", 0) != 0)
                    return "problem not located on one line: " + p;
        }
    }
    return leftovers();
}

std::string checkScenario(std::string_view bytes) {
    return runScenarioBytes(bytes, false);
}

std::string checkSession(std::string_view bytes) {
    return runScenarioBytes(bytes, true);
}

std::string checkAssetFile(std::string_view bytes) {
    registerOnce();
    const Quiet quiet;
    const fs::path dir = fs::path(scratchDir()) / "assets";
    std::error_code ec;
    fs::create_directories(dir / "Fuzz", ec);
    const fs::path file = dir / "Fuzz" / "Input.json";
    if (!writeFile(file, bytes)) return "cannot write the scratch asset file";
    // Kept in a variable rather than returned at once, so that the asset directory is removed on
    // every path after the write. Only the first broken rule is kept.
    std::string fault;
    {
        Engine engine;
        AssetStore store(dir.string());
        std::vector<std::string> problems;
        // The name is the path below the store's root without ".json", so it leads to the file
        // just written.
        DataAsset* asset = store.findShared("Fuzz/Input", problems);
        if (asset && !problems.empty()) fault = "read, yet with a problem: " + problems[0];
        if (!asset && problems.empty()) fault = "refused without a problem";
        for (const std::string& p : problems)
            if (fault.empty() && (!oneLine(p) || p.rfind(file.string() + ": ", 0) != 0))
                fault = "problem not located on one line: " + p;
    }
    fs::remove_all(dir, ec);
    // Called even when a fault is already known, because it also empties the directory. The fault
    // found earlier is the one returned.
    const std::string left = leftovers();
    return fault.empty() ? left : fault;
}

std::string checkProgressStore(std::string_view bytes) {
    registerOnce();
    const Quiet quiet;
    const std::string path = scratchDir() + "/progress.db";
    if (!writeFile(path, bytes)) return "cannot write the scratch store";
    std::string fault;
    auto files = [&] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(scratchDir(), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    {
        std::string error;
        // Arbitrary bytes are rarely a valid store, so the call must still yield a usable one,
        // with the old file set aside under the ".unreadable" name when it could not be read.
        std::unique_ptr<PrefBackend> store = PrefStore::openFile(path, error);
        if (!store) {
            fault = "neither opened nor moved aside: " + error;
        } else {
            const fs::path aside = path + ".unreadable";
            if (fs::exists(aside) && readFile(aside) != bytes)
                fault = "moved aside without every byte";
            // The values read are ignored, since the input may hold anything; what matters is that
            // reading damaged data or an empty key gets through.
            for (const char* key : {"chapter", "TotalPassChapter", "", "fuzz"})
                (void)store->read(key);
            store->write("chapter", 7);
            // The smallest int, spelled this way because 2147483648 does not fit an int before the
            // minus is applied. It tests the edge of the value range.
            store->write("fuzz", -2147483647 - 1);
        }
        if (fault.empty()) {
            // The first open may rightly have set the input aside, so the names are noted now and
            // only an ".unreadable" file that appears after the second open counts as a fault.
            const std::vector<std::string> before = files();
            // Closes the first store before the file is opened again, so the values read below
            // come from the file and not from a store still open.
            store.reset();
            std::unique_ptr<PrefBackend> again = PrefStore::openFile(path, error);
            if (!again)
                fault = "a store written to does not open again: " + error;
            else if (again->read("chapter") != 7 || again->read("fuzz") != -2147483647 - 1)
                fault = "a store written to does not read back what was written";
            again.reset();
            for (const std::string& f : files())
                if (fault.empty() && f.find(".unreadable") != std::string::npos &&
                    std::find(before.begin(), before.end(), f) == before.end())
                    fault = "a store written to was moved aside when opened again";
        }
    }
    std::error_code ec;
    // Deletes without reporting, unlike leftovers(), because a store and a file set aside are
    // expected results here.
    for (const std::string& f : files())
        fs::remove_all(fs::path(scratchDir()) / f, ec);
    return fault;
}

} // namespace tether::fuzz
