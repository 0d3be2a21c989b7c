#pragma once
// Objects that routines, tweens, delayed calls and other objects may outlive
// are reached through generation-checked handles: a handle to a destroyed
// object reads as empty instead of pointing at freed memory.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tether {

class Object;

/// Slot table of every live engine object. Slots are reused; each reuse bumps
/// the slot's generation so that old handles stop matching.
class ObjectTable {
  public:
    struct Id {
        uint32_t index = 0; // 0 is never a valid slot
        uint32_t generation = 0;
        bool operator==(const Id&) const = default;
    };

    static Id add(Object* object);
    static void remove(Id id);
    static Object* find(Id id) {
        auto& t = instance();
        if (id.index == 0 || id.index >= t.m_slots.size()) return nullptr;
        const Slot& s = t.m_slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t liveCount();

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static ObjectTable& instance();
    std::vector<Slot> m_slots{Slot{}};
    // Freed slots are reused oldest first: a scene loaded after another one
    // went takes its slots in the order they were freed (much the order they
    // were made), so a big scene's handles stay close together in memory, and
    // a slot waits longest before its generation moves on.
    std::vector<uint32_t> m_free;
    size_t m_freeHead = 0; // m_free[m_freeHead..] are free
};

/// Base of game objects, components and data assets: anything with an
/// identity that a handle can name.
class Object {
  public:
    Object() : m_id(ObjectTable::add(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectTable::remove(m_id); }

    ObjectTable::Id objectId() const { return m_id; }

  private:
    ObjectTable::Id m_id;
};

/// Weak, generation-checked reference to an Object of type T. Empty when never
/// set or when the object has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
        : m_id(object ? static_cast<const Object*>(object)->objectId() : ObjectTable::Id{}) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(ObjectTable::find(m_id)); }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return m_id == o.m_id; }
    bool operator==(const T* o) const { return get() == o; }
    /// True when set to an object at some point, even one destroyed since.
    bool wasSet() const { return m_id.index != 0; }
    void reset() { m_id = {}; }

  private:
    T* checked() const;
    ObjectTable::Id m_id;
};

[[noreturn]] void throwMissingReference(const char* what);

template <class T>
T* Ref<T>::checked() const {
    T* p = get();
    if (!p) throwMissingReference(wasSet() ? "destroyed object" : "unset reference");
    return p;
}

} // namespace tether
