/*
 * Each mutation flattens the JSON tree into a list of node pointers, picks one at random, and
 * replaces, removes, renames, duplicates or adds something there. New values come from a fixed
 * pool of awkward ones or are copied out of the document itself. mutate works on a parsed document
 * and leaves the caller's copy alone, while damage works on raw text and can leave it unparsable.
 * Both draw every choice through below from one shared generator, so adding, removing or
 * reordering a draw changes all the damage that follows for a given seed.
 */
#pragma once
// Seeded damage for hostile-input tests: structural changes to a JSON
// document (wrong types, extreme numbers, path characters, removed and
// duplicated parts, references to itself) and byte-level damage to its text.
// The same seed gives the same sequence, so a failure replays exactly.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tether::testing {

class JsonMutator {
  public:
    using json = nlohmann::json;
    explicit JsonMutator(uint32_t seed) : m_rng(seed) {}

    /// A copy of `doc` with one change, sometimes two or three.
    json mutate(const json& doc) {
        json out = doc;
        // One draw in four asks for 2 or 3 changes, the rest for 1. The count is fixed before the
        // loop; each round then collects the nodes afresh, so a later change can land inside an
        // earlier one.
        for (int i = 0, n = below(4) == 0 ? 2 + below(2) : 1; i < n; ++i)
            mutateOnce(out);
        return out;
    }

    /// `text` cut short, with a byte changed, or with a bracket dropped.
    std::string damage(std::string text) {
        if (text.empty()) return text;
        // The empty check above matters here: with no bytes, `at` would be 0 and the indexing and
        // erase below would have nothing to work on.
        const size_t at = static_cast<size_t>(below(static_cast<int>(text.size())));
        switch (below(4)) {
        case 0:
            // `at` is at most size - 1, so the cut always loses at least one byte, and at 0 it
            // leaves an empty text.
            return text.substr(0, at);
        case 1:
            // The eleven choices include a backslash followed by the digit 0, not a null byte. The
            // draw may pick the byte already there, which leaves the text unchanged.
            text[at] = "{}[]\",:\\0 \n"[below(11)];
            return text;
        case 2:
            // Removes whatever byte is at `at`, bracket or not.
            return text.erase(at, 1);
        default:
            // Inserts one to three copies of an opening bracket, brace or quote, which usually
            // leaves something unclosed.
            return text.insert(at, std::string(1 + below(3), "[{\""[below(3)]));
        }
    }

    // Uniform in 0 to n - 1. For n of 0 or less it returns 0 without touching the generator, so
    // callers that index with the result must make sure there is an element 0.
    int below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

  private:
    // Lists the node itself before its descendants, so the result is never empty. The pointers
    // lead into the live tree and hold only until a container in it changes, which is why a list
    // serves for a single change.
    static void collect(json& j, std::vector<json*>& out) {
        out.push_back(&j);
        if (j.is_structured())
            for (json& e : j)
                collect(e, out);
    }

    // Only reads `root`, and returns by value, so the caller may assign the result into the same
    // tree.
    json hostileValue(const json& root) {
        static const char* const texts[] = {"",
                                            "/",
                                            "..",
                                            "../..",
                                            "/../Boot",
                                            "a/b",
                                            "/World/",
                                            "//",
                                            "a\nb",
                                            "tab\there",
                                            "sp ace",
                                            "\"quoted\"",
                                            "'; DROP TABLE prefs; --",
                                            "Boot",
                                            "MainScene",
                                            "GameObject",
                                            "SetActive",
                                            "Default",
                                            "Player",
                                            "box",
                                            "Item/Key1",
                                            "Item/../../build"};
        // The limits passed to below in these cases must match the table lengths: 22 texts, 12
        // integers, 8 reals.
        switch (below(14)) {
        case 0:
            return nullptr;
        case 1:
            return below(2) == 1;
        case 2: {
            // Includes the values one past each end of the 32-bit range, which a narrowing read
            // would not preserve.
            static const int64_t ints[] = {0,
                                           -1,
                                           1,
                                           2,
                                           7,
                                           2147483647,
                                           2147483648LL,
                                           -2147483649LL,
                                           INT64_MAX,
                                           INT64_MIN,
                                           100000000,
                                           -100000000};
            return ints[below(12)];
        }
        case 3:
            // Kept as an unsigned number by the JSON library; it does not fit a signed 64-bit
            // integer.
            return UINT64_MAX;
        case 4: {
            // 3.5e38 is finite as a double but above the largest float, about 3.4e38, and 1e-300
            // is too small for a float.
            static const double reals[] = {1e300, -1e300, 1e-300, 3.5e38, -3.5e38, 0.5, -0.0, 1e9};
            return reals[below(8)];
        }
        case 5:
            // The explicit length 5 keeps the embedded null and the x after it; without it the
            // string would end after three characters.
            if (below(4) == 0) return std::string("nul\0x", 5);
            return texts[below(22)];
        case 6:
            return json::array();
        case 7:
            return json::object();
        case 8:
            return json::array({1, 2, 3});
        case 9: {
            json deep = json::array();
            // Wraps the array in itself 20 to 219 times, to strain code that recurses once per
            // level.
            for (int i = 0, n = 20 + below(200); i < n; ++i)
                deep = json::array({deep});
            return deep;
        }
        case 10:
            return {{"ref", texts[below(22)]}};
        case 11:
            return {{"target", "/"}, {"method", texts[below(22)]}, {"arg", 1}};
        case 12:
            return {{"asset", texts[below(22)]}};
        default: {
            // A part of the document itself, placed somewhere else.
            std::vector<json*> nodes;
            // The cast only satisfies collect's signature; nothing is written through these
            // pointers.
            collect(const_cast<json&>(root), nodes);
            // Copies the node with everything below it. The root is a candidate too, so a whole
            // document can end up nested inside itself.
            return *nodes[static_cast<size_t>(below(static_cast<int>(nodes.size())))];
        }
        }
    }

    // Makes one change at a random node. Scalars are always replaced; for containers `action`
    // decides, and an empty one, having nothing to erase or rename, is replaced or given an
    // element.
    void mutateOnce(json& root) {
        std::vector<json*> nodes;
        collect(root, nodes);
        json& j = *nodes[static_cast<size_t>(below(static_cast<int>(nodes.size())))];
        static const char* const keys[] = {
            "name",    "components", "children", "type",   "fields", "ref",    "target",
            "method",  "arg",        "active",   "tag",    "layer",  "frames", "seconds",
            "call",    "set",        "get",      "expect", "field",  "value",  "equals",
            "start",   "build",      "prefs",    "dt",     "steps",  "assets", "position",
            "enabled", "navmesh",    "scene",    "objects"};
        const int action = below(6);
        if (action == 0 || !j.is_structured()) {
            j = hostileValue(root);
        } else if (j.is_object() && !j.empty() && action == 1) {
            auto it = j.begin();
            std::advance(it, below(static_cast<int>(j.size())));
            j.erase(it);
        } else if (j.is_object() && action == 2) {
            // The right side is evaluated before the key is inserted, so a copied part of the
            // document does not yet contain the new member. An existing key has its value
            // overwritten.
            j[keys[below(32)]] = hostileValue(root);
        } else if (j.is_object() && !j.empty()) {
            // A field keeps its value under another name, or a value under its name changes.
            auto it = j.begin();
            std::advance(it, below(static_cast<int>(j.size())));
            if (action == 3) {
                // Value and key are copied out first because the erase destroys both. If the new
                // name already exists its old value is lost, and if it equals the old name nothing
                // changes.
                json v = it.value();
                const std::string key = it.key();
                j.erase(key);
                j[keys[below(32)]] = std::move(v);
            } else {
                it.value() = hostileValue(root);
            }
        } else if (j.is_array() && !j.empty()) {
            const size_t at = static_cast<size_t>(below(static_cast<int>(j.size())));
            if (action == 1)
                j.erase(at);
            else if (action == 2)
                j.push_back(j[at]); // a duplicate: same names twice
            else
                j[at] = hostileValue(root);
        } else if (j.is_object()) {
            j[keys[below(32)]] = hostileValue(root);
        } else {
            j.push_back(hostileValue(root));
        }
    }

    // Advances with every draw and is never reseeded, so a result depends on all calls made before
    // it.
    std::mt19937 m_rng;
};

} // namespace tether::testing
