/*
 * Feeds parseJsonText a table of good and bad texts, and oneLine two strings, checking that a
 * failure is told in one line and that nesting stops at 1000 levels.
 */
#include "platform/reflect/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tether {
namespace {

TEST(JsonText, ParseErrorsAreOneLineAndDeepNestingIsRefused) {
    struct Case {
        std::string text;
        const char* error; // empty: parses
    };
    // Brackets inside a string do not count as depth. A million unclosed braces are reported as
    // too deep, so the depth limit answers before the missing ends do.
    const Case cases[] = {
        {R"({"a": [1, 2]})", ""},
        {R"({"a": "[[[[ in a string ]]]] \" [[["})", ""},
        {std::string(1000, '[') + std::string(1000, ']'), ""},
        {std::string(1001, '[') + std::string(1001, ']'), "JSON nested deeper than 1000 levels"},
        {std::string(1000000, '{'), "JSON nested deeper than 1000 levels"},
        {R"({"a": )", "malformed JSON: parse error at line 1, column 7"},
        {"{\"a\":\n\n\"x\ny\"}", "malformed JSON: parse error at line 4"},
        {"", "malformed JSON: parse error at line 1, column 1"},
        {R"({"dt": 3e999})", "malformed JSON: number overflow parsing '3e999'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        nlohmann::json out;
        std::string error;
        EXPECT_EQ(parseJsonText(c.text, out, error), *c.error == '\0') << error;
        // Matches the start only; an empty expectation matches whatever is there.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(JsonText, OneLineEscapesControlCharacters) {
    EXPECT_EQ(oneLine("plain /A/B \"q\" \\"), "plain /A/B \"q\" \\");
    // The length 10 is needed: without it the string would end at the embedded zero byte.
    EXPECT_EQ(oneLine(std::string("a\nb\r\tc\0d\x1f\x7f", 10)),
              "a\\nb\\r\\tc\\u0000d\\u001f\\u007f");
}

} // namespace
} // namespace tether
