#pragma once
#include <string>
#include <vector>

namespace tether::app {

struct RunOptions {
    std::string scenario;
    bool quiet = false; // no trace on standard output; the exit code still tells
};
/// `tether run`: 0 when every expect held, 1 when one failed, 2 when the
/// scenario could not be run.
int runScenario(const RunOptions& options);

/// `tether check SCENE...`: 0 when no problem was found.
int checkScenes(const std::vector<std::string>& scenes);

struct TypesOptions {
    std::string type; // empty: every type
    bool json = false;
};
int printTypes(const TypesOptions& options);

struct PlayOptions {
    std::string scene;     // empty: build index 0
    int chapter = -1;      // stored as the chapter to play before the game starts (-1: keep)
    std::string prefsPath; // empty: the user's data folder
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    int frames = 0;         // stop after this many frames (0: run until closed)
    std::string screenshot; // write the last frame as PNG
    std::string scenario;   // its steps drive the window run instead of the player
    std::string record;     // write the session as a scenario here
    bool trace = false;     // print the run's trace lines
    bool watch = false;     // reload the scene when its files change
};
int playGame(const PlayOptions& options);

} // namespace tether::app
