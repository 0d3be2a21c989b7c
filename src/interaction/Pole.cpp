/*
 * Keeps a list of numbered callbacks and runs them whenever an object tagged "Player" enters the
 * trigger. The completion flag is set first, then the callbacks run, then the scene event fires.
 */
#include "interaction/Pole.h"

#include <algorithm>

#include "interaction/UIManager.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

int Pole::Subscribe(std::function<void()> callback) {
    // The stored id is the one returned below: the first subscriber gets 1, the next 2, and
    // removal does not free a number.
    OnComplete.push_back({m_nextId, std::move(callback)});
    return m_nextId++;
}

void Pole::Unsubscribe(int id) {
    // An id that is not in the list removes nothing.
    std::erase_if(OnComplete, [id](const Subscriber& s) { return s.id == id; });
}

void Pole::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    isActionComplete = true;
    // A subscriber may change the list; this entry calls the ones it had.
    std::vector<Subscriber> subscribers = OnComplete;
    for (auto& s : subscribers)
        s.callback();
    if (_OnEventComplete) _OnEventComplete.invoke();
}

void Pole::reflect(TypeBuilder<Pole>& t) {
    t.event("_OnEventComplete", &Pole::_OnEventComplete)
        .field("isActionComplete", &Pole::isActionComplete)
        .method("DoAnimation", &Pole::DoAnimation)
        .method("ShowMessage", &Pole::ShowMessage)
        .method("HideMessage", &Pole::HideMessage)
        .method("ButtonClick", &Pole::ButtonClick);
}

} // namespace tether
