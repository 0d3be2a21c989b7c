/*
 * Gives tests components whose hooks write to one journal, so that the order of engine calls can
 * be compared as a list of strings. An entry is the label, a dot and the hook's name, such as
 * r.update. The journal lasts as long as the process, so a test that counts entries has to clear
 * it first.
 */
#pragma once
// Test components that append each hook they see to a shared journal.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether::testing {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
  public:
    // A label set after addComponent on an active object comes too late for awake and onEnable,
    // which are noted under r.
    std::string label = "r";
    void note(const std::string& what) { journal().push_back(label + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void Ping() { note("Ping"); }
    static void reflect(TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label).method("Ping", &Recorder::Ping);
    }
};

/// Defines no per-frame hook, so the frame never visits it.
class Quiet : public Component {
  public:
    static void reflect(TypeBuilder<Quiet>&) {}
};

// The registry is global, and so is this flag to the files that include the header: only the first
// call registers.
inline void registerTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry::global().component<Recorder>("TestRecorder");
    TypeRegistry::global().component<Quiet>("TestQuiet");
}

} // namespace tether::testing
