#include "platform/core/Object.h"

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
    if (!t.m_free.empty()) {
        index = t.m_free.back();
        t.m_free.pop_back();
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
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    t.m_free.push_back(id.index);
}

size_t ObjectTable::liveCount() {
    auto& t = instance();
    return t.m_slots.size() - 1 - t.m_free.size();
}

void throwMissingReference(const char* what) {
    throw std::runtime_error(std::string("MissingReference: ") + what);
}

} // namespace tether
