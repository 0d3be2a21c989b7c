#include <cstdio>
#include <exception>

#include <CLI/CLI.hpp>

#include "app/Commands.h"
#include "game/RegisterTypes.h"

int main(int argc, char** argv) {
    using namespace tether::app;
    CLI::App cli{"Tether: a first-person horror puzzle game"};
    cli.require_subcommand(1);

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
    playCmd->add_option("--prefs", play.prefsPath, "Progress store file");
    playCmd->add_option("--width", play.width, "Window width");
    playCmd->add_option("--height", play.height, "Window height");
    playCmd->add_option("--frames", play.frames, "Quit after this many frames");
    playCmd->add_option("--screenshot", play.screenshot, "Save the last frame as PNG");

    CLI11_PARSE(cli, argc, argv);
    try {
        tether::registerAllTypes();
        if (*runCmd) return runScenario(run);
        if (*checkCmd) return checkScenes(scenes);
        if (*typesCmd) return printTypes(types);
        if (*playCmd) return playGame(play);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tether: %s\n", e.what());
        return 2;
    }
    return 2;
}
