/*
 * Parses the command line and hands control to one of four subcommands, whose result becomes the
 * exit code. Option values are written straight into local structs during parsing, and the
 * commands read them afterwards. Types are registered after parsing and before any command runs.
 */
#include <cstdio>
#include <exception>

#include <CLI/CLI.hpp>

#include "app/Commands.h"
#include "game/RegisterTypes.h"
#include "platform/core/Heap.h"

namespace {
// "1280x720": a window size in pixels.
bool parseSize(const std::string& s, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The extra %c catches trailing text: "1280x720" converts three items and passes, "1280x720p"
    // converts four and fails, "1280" converts only one. Both limits are inclusive, and the
    // outputs stay untouched on failure.
    if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 64 ||
        h < 64 || w > 16384 || h > 16384)
        return false;
    width = w;
    height = h;
    return true;
}
} // namespace

int main(int argc, char** argv) {
    tether::configureHeap();
    using namespace tether::app;
    CLI::App cli{"Tether: a first-person horror puzzle game"};
    // Exactly one subcommand must be given; none at all is a parse error.
    cli.require_subcommand(1);

    // CLI11 keeps references to these variables, so they must outlive the parse.
    RunOptions run;
    auto* runCmd = cli.add_subcommand("run", "Run a scenario headless and print its trace");
    runCmd->add_option("scenario", run.scenario, "Scenario JSON file")->required();
    runCmd->add_flag("--quiet", run.quiet, "Print no trace; only the exit code tells");

    std::vector<std::string> scenes;
    auto* checkCmd = cli.add_subcommand("check", "Validate scene data and list every problem");
    checkCmd->add_option("scenes", scenes, "Scene files or names (default: the build list)");

    TypesOptions types;
    auto* typesCmd = cli.add_subcommand("types", "Print the registered component and asset types");
    typesCmd->add_option("type", types.type, "Only this type");
    typesCmd->add_flag("--json", types.json, "One JSON array of type objects");

    PlayOptions play;
    auto* playCmd = cli.add_subcommand("play", "Play in a window");
    playCmd->add_option("--scene", play.scene, "Scene to start in (default: build index 0)");
    playCmd->add_option("--chapter", play.chapter, "Store this chapter before starting (0..6)")
        ->check(CLI::Range(0, 6));
    playCmd->add_option("--prefs", play.prefsPath, "Progress store file");
    std::string size;
    // The check returns an empty string to accept and a message to reject. It throws its parsed
    // numbers away, so the text is parsed again after the command line is read.
    playCmd->add_option("--size", size, "Window size in pixels, WxH (default 1280x720)")
        ->check([](const std::string& s) -> std::string {
            int w = 0, h = 0;
            return parseSize(s, w, h) ? "" : "expected WxH, each 64 to 16384, e.g. 1280x720";
        });
    playCmd->add_flag("--fullscreen", play.fullscreen, "Start fullscreen (F11 toggles)");
    playCmd->add_option("--frames", play.frames, "Quit after this many frames")
        ->check(CLI::NonNegativeNumber);
    playCmd->add_option("--screenshot", play.screenshot, "Save the last frame as PNG");
    playCmd->add_option("--scenario", play.scenario, "Drive the window run by a scenario's steps");
    playCmd->add_option("--record", play.record,
                        "Write the session as a scenario that `tether run` replays");
    playCmd->add_flag("--trace", play.trace, "Print the run's trace, as `tether run` does");
    playCmd->add_flag("--watch", play.watch,
                      "Reload the scene when its scene, prefab or asset files change");

    // On a parse error or a help request this macro returns from main, so nothing below it runs.
    CLI11_PARSE(cli, argc, argv);
    // An empty string means --size was not given and the defaults in play stay. The result can be
    // ignored because the option's check already accepted the same text.
    if (!size.empty()) parseSize(size, play.width, play.height);
    try {
        // Registration sits inside the try block so that an exception from it is reported like one
        // from a command.
        tether::registerAllTypes();
        if (*runCmd) return runScenario(run);
        if (*checkCmd) return checkScenes(scenes);
        if (*typesCmd) return printTypes(types);
        if (*playCmd) return playGame(play);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tether: %s\n", e.what());
        // The same value as RunError, so a scenario run that throws differs from one whose
        // expectation failed (1).
        return 2;
    }
    // Not reached in practice, since parsing already insists on one of the subcommands tested
    // above.
    return 2;
}
