/*
 * Parses JSON text without letting library exceptions escape, turning each problem into a one-line
 * message. Nesting is measured by a flat scan before the parser runs, and text that is too deep is
 * refused unparsed. Callers with their own parser can use the depth check and the exception
 * formatter separately, in that same order.
 */
#include "platform/reflect/JsonText.h"

#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

namespace tether {

namespace {

// The deepest nesting of lists and objects, counted outside strings. Cheap
// next to parsing, and it runs before anything recursive touches the text.
int nestingDepth(std::string_view text) {
    // `[{"a":"]"}]` gives 2: the bracket inside the string is not counted.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so `\"` does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

std::string jsonDepthProblem(std::string_view text) {
    if (nestingDepth(text) <= kMaxJsonDepth) return "";
    return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

std::string jsonParseProblem(const std::exception& e) {
    // Parse errors, and numbers too large for a double ("number overflow").
    // Without the library's "[json.exception.parse_error.101] " prefix.
    std::string what = e.what();
    if (const size_t cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
    // The library's message can quote part of the input, so its control characters are escaped as
    // well.
    return "malformed JSON: " + oneLine(what);
}

bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
    if (std::string deep = jsonDepthProblem(text); !deep.empty()) {
        error = std::move(deep);
        return false;
    }
    try {
        // Parsing throws before the assignment, so `out` keeps its old value on failure.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = jsonParseProblem(e);
        return false;
    }
    return true;
}

std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the `< 0x20`
        // test; as unsigned they are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else
            out += ch;
    }
    return out;
}

} // namespace tether
