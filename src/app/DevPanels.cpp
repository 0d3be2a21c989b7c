/*
 * Supplies the text lines of the developer overlay and its chapter picker. Each section is a plain
 * function handed to the overlay with a title; it reads live state from the current engine or the
 * progress store and appends lines, keeping nothing between calls. Only the picker acts on the
 * game, by storing a chapter and loading a scene.
 */
#include "app/DevPanels.h"

#include <cstdio>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "interaction/InteractableManager.h"
#include "platform/adsdk/AdSimulator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/reflect/ValueCodec.h"
#include "platform/render/DevOverlay.h"
#include "platform/scene/SceneManager.h"
#include "tasks/Task.h"
#include "tasks/TaskManager.h"

namespace tether::app {

namespace {

constexpr int kChapters = 7;

void focus(std::vector<std::string>& lines) {
    Engine* engine = Engine::currentOrNull();
    auto* manager = engine ? engine->findObjectOfType<InteractableManager>() : nullptr;
    const TypeInfo* type =
        TypeRegistry::global().find(std::type_index(typeid(InteractableManager)));
    nlohmann::json value;
    std::string error;
    // The focus is read by name through the reflected type, so it needs both a live manager and a
    // registered type; a failed lookup is shown like a missing manager.
    if (!manager || !type ||
        !getFieldPath(*type, instancePointer(manager), "focused", value, error)) {
        lines.push_back("no focus ray in this scene");
        return;
    }
    // A value that is no string is taken to mean that nothing is focused.
    lines.push_back(value.is_string() ? value.get<std::string>() : "nothing in view");
}

void tasks(std::vector<std::string>& lines) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return;
    engine->forEachObject([&](GameObject& o) {
        // Inactive objects and disabled managers are left out, which is why the list can be empty
        // in a scene that has managers.
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            auto* m = dynamic_cast<TaskManager*>(c.get());
            if (!m || !m->enabled()) continue;
            lines.push_back(o.path() + (m->allComplete() ? "  (all done)" : ""));
            for (const Ref<Task>& t : m->Tasks) {
                const Task* task = t.get();
                // An empty slot has no task to read, so it gets its line here, before the pointer
                // is used.
                if (!task) {
                    lines.push_back("  [x] (empty)");
                    continue;
                }
                lines.push_back(std::string("  [") + (task->isDone ? "x" : " ") + "] " +
                                std::to_string(task->taskID) + " " + task->TaskName + "  " +
                                task->gameObject().path());
            }
        }
    });
    if (lines.empty()) lines.push_back("no active task manager");
}

void progress(std::vector<std::string>& lines) {
    for (const auto& [k, v] : PrefStore::entries())
        lines.push_back(k + " = " + std::to_string(v));
    if (lines.empty()) lines.push_back("nothing stored");
}

void ads(std::vector<std::string>& lines) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return;
    AdSimulator& sim = engine->service<AdSimulator>();
    for (const auto& r : sim.readyAds())
        lines.push_back(std::string("loaded ") + adFormatName(r.first) + " " + r.second);
    for (const auto& s : sim.onScreen()) {
        char text[160];
        // A unit id too long for the buffer is cut off, and the hidden time with it; snprintf
        // still ends the text.
        std::snprintf(text, sizeof text, "showing %s %s, hidden in %.1f s", adFormatName(s.format),
                      s.adUnitId.c_str(), s.hiddenIn);
        lines.push_back(text);
    }
    for (const auto& v : sim.views())
        lines.push_back(std::string(adFormatName(v.format)) + " " + v.adUnitId +
                        (v.shown ? " shown" : " hidden") + (v.loaded ? ", loaded" : ""));
    if (auto* manager = engine->findObjectOfType<AdManager>()) {
        char text[96];
        // The due time can lie behind the clock, since after start it is moved on only when a
        // timed show happens.
        std::snprintf(text, sizeof text, "next timed interstitial at %.1f s (now %.1f s)",
                      static_cast<double>(manager->nextAdDue()), engine->time());
        lines.push_back(text);
    }
    lines.push_back(std::to_string(sim.pendingReports()) + " report(s) pending");
}

} // namespace

void addGamePanels(render::DevOverlay& overlay) {
    overlay.addSection({"Focus", focus});
    overlay.addSection({"Task managers", tasks});
    overlay.addSection({"Stored progress", progress});
    overlay.addSection({"Ads", ads});
    overlay.setChapterPicker(kChapters, [](int chapter) {
        // Stored before the load is asked for, so the scene finds the new chapter when it comes
        // up. Without a scene manager the choice is only stored.
        PrefStore::setInt("chapter", chapter);
        if (auto* scenes = SceneManager::instance()) scenes->loadScene("MC_maps");
    });
}

} // namespace tether::app
