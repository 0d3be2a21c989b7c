#pragma once
// Reading JSON documents that come from outside (scene, asset, build and
// scenario files), and keeping what they contain out of message layout.
#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tether {

/// Deeper than any scene or scenario needs; copying or printing a value
/// nested much deeper would run out of stack.
constexpr int kMaxJsonDepth = 1000;

/// Parses `text` into `out`. False with one line in `error`: "malformed JSON:
/// parse error at line 3, column 5: ..." or "JSON nested deeper than 1000 levels".
bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

/// For a reader of its own (the scene loader reads scene text as it
/// parses): the problem of text nested too deep, "" when it is not; the
/// problem for an exception the JSON parser threw.
std::string jsonDepthProblem(std::string_view text);
std::string jsonParseProblem(const std::exception& e);

/// `text` with line breaks and other control characters written as escapes
/// ("\n", "\u0000"), so that a name from a file cannot break a message in two.
std::string oneLine(std::string_view text);

} // namespace tether
