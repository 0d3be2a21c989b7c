#pragma once
// What a long run watches: live objects, components, tweens, routines and
// delayed calls, physics bodies, navigation agents and heap bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tether::soak {

/// The chapters of a "--chapters 0,1,4" option, in order.
inline std::vector<int> chapterList(const char* text) {
    std::vector<int> chapters;
    for (const char* p = text; *p;) {
        chapters.push_back(std::atoi(p));
        while (*p && *p != ',')
            ++p;
        if (*p == ',') ++p;
    }
    return chapters;
}

inline size_t heapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Counts {
    size_t objects = 0, components = 0, tweens = 0, routines = 0, delayed = 0, bodies = 0,
           agents = 0, heap = 0;

    static Counts of(const Engine& engine) {
        Counts c;
        c.objects = engine.objectCount();
        c.components = engine.componentCount();
        if (auto* t = engine.findService<TweenService>()) c.tweens = t->liveCount();
        c.routines = engine.routineCount();
        c.delayed = engine.delayedCallCount();
        if (auto* p = engine.findService<PhysicsWorld>()) c.bodies = p->bodyCount();
        if (auto* n = engine.findService<NavMeshSystem>()) c.agents = n->agentCount();
        c.heap = heapBytes();
        return c;
    }
    /// The counts (heap aside) that must not grow from one load to the next.
    bool objectsAbove(const Counts& base) const {
        return objects > base.objects || components > base.components || tweens > base.tweens ||
               routines > base.routines || delayed > base.delayed || bodies > base.bodies ||
               agents > base.agents;
    }
    std::string text() const {
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "objects %zu components %zu tweens %zu routines %zu delayed %zu bodies %zu "
                      "agents %zu heap %zu",
                      objects, components, tweens, routines, delayed, bodies, agents, heap);
        return buf;
    }
};

} // namespace tether::soak
