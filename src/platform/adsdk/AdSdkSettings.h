#pragma once
#include <string>
#include <string_view>

namespace tether {

/// Settings of the deterministic ad SDK simulator, given as the JSON text of a
/// scenario's `sdk` object (docs/scenario-format.md lists the keys). They go
/// to the current engine's simulator, so an engine must be running. False
/// with a reason on a bad key or value; nothing changes then.
bool configureAdSimulator(std::string_view jsonObject, std::string& error);

} // namespace tether
