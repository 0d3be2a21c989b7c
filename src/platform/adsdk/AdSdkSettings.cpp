/*
 * Reads simulator settings from JSON text and applies them as a whole or not at all. The small
 * readers check one value each, write it on success and otherwise set an error that names the key.
 * configureAdSimulator() collects the values in a copy of the current settings, first those for
 * all formats and then those of single formats. It carries out a requested click next and writes
 * the copy back last, so a rejected text leaves the settings unchanged.
 */
#include "platform/adsdk/AdSdkSettings.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/adsdk/AdSimulator.h"
#include "platform/core/Engine.h"

namespace tether {

namespace {
using nlohmann::json;

// Returns false so that a reader can set the message and leave in one statement, as in "sdk
// settings: click: expected an ad format name".
bool fail(std::string& error, const std::string& where, const std::string& why) {
    error = "sdk settings: " + where + ": " + why;
    return false;
}

bool readSeconds(const json& v, double& out, const std::string& where, std::string& error) {
    if (!v.is_number() || v.get<double>() < 0)
        return fail(error, where, "expected a number of seconds, 0 or more");
    out = v.get<double>();
    return true;
}

bool readInt(const json& v, int& out, int min, const std::string& where, std::string& error) {
    // The value is compared as a long long before it is narrowed, so 3000000000 is refused instead
    // of wrapping to another int. A number written as 2.0 counts as floating point and is refused
    // too.
    if (!v.is_number_integer() || v.get<long long>() < min ||
        v.get<long long>() > std::numeric_limits<int>::max())
        return fail(error, where, "expected a whole number, " + std::to_string(min) + " or more");
    out = v.get<int>();
    return true;
}

bool readCode(const json& v, int& out, const std::string& where, std::string& error) {
    // Unlike readInt(), this takes the whole int range, because SDK codes such as -5001 are
    // negative.
    if (!v.is_number_integer() || v.get<long long>() < std::numeric_limits<int>::min() ||
        v.get<long long>() > std::numeric_limits<int>::max())
        return fail(error, where, "expected a whole number (an SDK error code)");
    out = v.get<int>();
    return true;
}

bool readBool(const json& v, bool& out, const std::string& where, std::string& error) {
    if (!v.is_boolean()) return fail(error, where, "expected true or false");
    out = v.get<bool>();
    return true;
}

/// One key of a format's settings. False when `key` is not one (`known`
/// false) or its value is bad (`known` true, `error` set).
bool readFormatKey(const std::string& key, const json& v, AdFormatSettings& s,
                   const std::string& where, bool& known, std::string& error) {
    // Assumed true until all names have been tried. A false result with known still true means
    // that error is already filled in; with known false the caller writes the message.
    known = true;
    if (key == "fill") return readBool(v, s.fill, where, error);
    if (key == "errorCode") return readCode(v, s.errorCode, where, error);
    if (key == "failLoads") return readInt(v, s.failLoads, 0, where, error);
    if (key == "latency") return readSeconds(v, s.latency, where, error);
    if (key == "showDuration") return readSeconds(v, s.showDuration, where, error);
    if (key == "displayErrorCode") return readCode(v, s.displayErrorCode, where, error);
    if (key == "grantReward") return readBool(v, s.grantReward, where, error);
    // An amount of money and not a time, read here for the same rule: a number that is 0 or more.
    if (key == "revenue") return readSeconds(v, s.revenue, where, error);
    if (key == "reward") {
        if (!v.is_object())
            return fail(error, where, "expected {\"label\": text, \"amount\": number}");
        // A member that is left out keeps its present value, so giving just a label does not reset
        // the amount.
        for (auto& [k, x] : v.items()) {
            if (k == "label") {
                if (!x.is_string()) return fail(error, where + ".label", "expected text");
                s.reward.label = x.get<std::string>();
            } else if (k == "amount") {
                if (!readInt(x, s.reward.amount, 0, where + ".amount", error)) return false;
            } else {
                return fail(error, where + "." + k, "unknown key");
            }
        }
        return true;
    }
    known = false;
    return false;
}
} // namespace

bool configureAdSimulator(std::string_view jsonText, std::string& error) {
    // The false argument turns exceptions off; bad text yields a discarded value, which the next
    // line tests.
    json j = json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail(error, "sdk", "expected a JSON object");

    if (!Engine::currentOrNull()) return fail(error, "sdk", "no engine is running");
    AdSimulator& sim = AdSimulator::current();
    // A copy, so keys that the text leaves out keep their current values and a failure halfway
    // changes nothing in the simulator.
    AdSimulatorSettings s = sim.settings();
    bool hasClick = false;
    AdFormat click = AdFormat::Banner;

    // Keys for every format first, then each format's own object, so that a
    // format's own value wins whatever the order of the keys.
    for (auto& [key, v] : j.items()) {
        AdFormat f;
        if (key == "initFrames") {
            if (!readInt(v, s.initFrames, 1, key, error)) return false;
        } else if (key == "click") {
            if (!v.is_string() || !adFormatFromName(v.get<std::string>(), click))
                return fail(error, key, "expected an ad format name");
            hasClick = true;
        } else if (adFormatFromName(key, f)) {
            // This pass checks just the type; the contents wait for the second loop. With
            // {"banner": {"fill": true}, "fill": false}, this loop sets fill to false for all
            // formats, and the second then sets it back to true for banner.
            if (!v.is_object()) return fail(error, key, "expected an object of format settings");
        } else {
            bool known = false;
            // A top-level format key is written into each entry of formats, and the first bad
            // value ends the call.
            for (AdFormatSettings& fs : s.formats)
                if (!readFormatKey(key, v, fs, key, known, error)) {
                    if (!known) return fail(error, key, "unknown key");
                    return false;
                }
        }
    }
    for (auto& [key, v] : j.items()) {
        AdFormat f;
        if (!adFormatFromName(key, f)) continue;
        for (auto& [k, x] : v.items()) {
            bool known = false;
            if (!readFormatKey(k, x, s.of(f), key + "." + k, known, error)) {
                if (!known) return fail(error, key + "." + k, "unknown key");
                return false;
            }
        }
    }

    // Placed after all parsing, so a text with a bad key never causes a click. The click happens
    // under the old settings, and if no such ad is on screen the new ones are dropped.
    if (hasClick && !sim.click(click))
        return fail(error, "click", std::string("no ") + adFormatName(click) + " ad on screen");
    sim.settings() = s;
    return true;
}

} // namespace tether
