#pragma once
// What every hostile input must get: it loads, or it is refused with located
// one-line problems; nothing is left behind; nothing hangs. Each check takes
// the bytes of one file and returns "" when the input was handled well, or
// what went wrong. The libFuzzer targets under fuzz/ call them, and so does
// the normal test suite for every file kept under tests/regressions/.
#include <string>
#include <string_view>

namespace tether::fuzz {

/// The targets, by the name of their regression folder.
enum class Target { SceneLoader, Scenario, AssetFile, ProgressStore, Session };
const char* targetName(Target target);
/// Runs the check of `target` on one input.
std::string check(Target target, std::string_view bytes);

/// A scene file: it loads and runs two frames, or it is refused with every
/// problem on one line starting with the file's name, and builds nothing.
std::string checkSceneLoad(std::string_view bytes);
/// A scenario run against the fixture scenes (its "build" is kept only when
/// it names fixture scenes; a "prefs_file" goes to a scratch file), for a
/// number of frames bounded by the input's size.
std::string checkScenario(std::string_view bytes);
/// A recorded session: a scenario played on the game's own build list.
std::string checkSession(std::string_view bytes);
/// A shared data asset file: it is read into an asset, or refused with
/// problems that name the file.
std::string checkAssetFile(std::string_view bytes);
/// A progress store file: it opens (then reads and writes, and opens again
/// with what was written), or it is moved aside with every byte kept and a
/// fresh store takes its place.
std::string checkProgressStore(std::string_view bytes);

/// The scratch folder of this process (made on first use, removed at exit).
const std::string& scratchDir();
/// "" when the scratch folder is empty; else the names left in it, which
/// are then removed.
std::string leftovers();

} // namespace tether::fuzz
