/*
 * Gives every Object a slot on construction and retires it on destruction, which is what lets
 * handles detect dead objects. Freed indices wait in m_free, a queue whose front is m_freeHead,
 * and add takes from it before growing m_slots. Slot 0 is a permanent dummy, so index 0 can mean
 * unset.
 */
#include "platform/core/Object.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace tether {

ObjectTable& ObjectTable::instance() {
    static ObjectTable table;
    return table;
}

ObjectTable::Id ObjectTable::add(Object* object) {
    auto& t = instance();
    uint32_t index;
    if (t.m_freeHead < t.m_free.size()) {
        index = t.m_free[t.m_freeHead++];
        if (t.m_freeHead == t.m_free.size()) {
            t.m_free.clear();
            t.m_freeHead = 0;
        } else if (t.m_freeHead > 4096 && t.m_freeHead * 2 > t.m_free.size()) {
            // Drop the used front now and then; the vector keeps its storage.
            t.m_free.erase(t.m_free.begin(),
                           t.m_free.begin() + static_cast<std::ptrdiff_t>(t.m_freeHead));
            t.m_freeHead = 0;
        }
    } else {
        index = static_cast<uint32_t>(t.m_slots.size());
        t.m_slots.push_back({});
    }
    t.m_slots[index].object = object;
    return {index, t.m_slots[index].generation};
}

void ObjectTable::remove(Id id) {
    auto& t = instance();
    if (id.index == 0 || id.index >= t.m_slots.size()) return;
    Slot& s = t.m_slots[id.index];
    // A stale id no longer matches, so a second remove cannot queue the same index twice.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    t.m_free.push_back(id.index);
}

size_t ObjectTable::liveCount() {
    auto& t = instance();
    // Leaves out slot 0 and the indices still queued: 5 slots with 3 queue entries, 2 of them
    // used, give 3 live.
    return t.m_slots.size() - 1 - (t.m_free.size() - t.m_freeHead);
}

void throwMissingReference(const char* what) {
    throw std::runtime_error(std::string("MissingReference: ") + what);
}

} // namespace tether
