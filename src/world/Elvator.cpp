/*
 * Drives an elevator from request flags. update() turns each raised flag into a ride(), which
 * tweens the height of Mesh and fires that floor's arrival event at the end. start() adds a
 * listener to all four arrival events that gives the player back to its earlier parent, so
 * carrying begins in ride() and ends on arrival.
 */
#include "world/Elvator.h"

#include "platform/core/Engine.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace tether {

void Elvator::start() {
    m_player = GameObject::findWithTag("Player");
    // Noted once here; later changes of the player's parent are not followed.
    m_formerParent = m_player ? m_player->transform().parent() : nullptr;
    // The release runs after the scene-wired calls of each arrival.
    for (SceneEvent* arrival : {&onFloorNeg1, &onFloor1, &onFloorNeg2, &onFloor2})
        arrival->addListener([self = Ref<Elvator>(this)] {
            if (Elvator* e = self.get()) e->releasePlayer();
        });
}

// Runs on every arrival, whether or not that ride took the player along.
void Elvator::releasePlayer() {
    if (GameObject* player = m_player.get()) player->transform().setParent(m_formerParent.get());
}

void Elvator::update() {
    if (gotofloorNeg1) {
        ride(-6.5f, onFloorNeg1);
        // Clearing the flag makes one request start one ride instead of a new one each frame.
        gotofloorNeg1 = false;
    }
    if (gotofloorPos1) {
        ride(0.0f, onFloor1);
        gotofloorPos1 = false;
    }
    if (gotofloorNeg2) {
        ride(-13.0f, onFloorNeg2);
        gotofloorNeg2 = false;
    }
    if (gotofloorPos2) {
        ride(10.5f, onFloor2);
        gotofloorPos2 = false;
    }
}

void Elvator::ride(float height, SceneEvent& arrival) {
    // Parented before the tween is created, so the player is attached when the car starts to move.
    if (m_makeChild)
        if (GameObject* player = m_player.get()) player->transform().setParent(&transform(), true);
    // From height 0 to floor 2 the value goes from 0 to 10.5 in 2 s. It starts at this object's
    // own height, though the steps write to Mesh.
    Tweens::value(*this, transform().position().y, height, 2.0f)
        .onUpdate([mesh = Mesh](float y) {
            GameObject* m = mesh.get();
            if (!m) return;
            const Vec3 p = m->transform().position();
            m->transform().setPosition({p.x, y, p.z});
        })
        .onComplete([&arrival] {
            // The event is captured by reference, so it must be a member that outlives the ride,
            // as those passed by update() are.
            if (arrival) arrival.invoke();
        });
}

void Elvator::reflect(TypeBuilder<Elvator>& t) {
    t.field("Mesh", &Elvator::Mesh)
        .field("gotofloorPos1", &Elvator::gotofloorPos1)
        .field("gotofloorPos2", &Elvator::gotofloorPos2)
        .field("gotofloorNeg1", &Elvator::gotofloorNeg1)
        .field("gotofloorNeg2", &Elvator::gotofloorNeg2)
        .event("onFloor2", &Elvator::onFloor2)
        .event("onFloor1", &Elvator::onFloor1)
        .event("onFloorNeg1", &Elvator::onFloorNeg1)
        .event("onFloorNeg2", &Elvator::onFloorNeg2)
        .property("MakeChild", &Elvator::getMakeChild, &Elvator::setMakeChild)
        // Scene events switch carrying on and off by calling it with a bool.
        .method("MakeChild", &Elvator::setMakeChild)
        .method("DoAnimationFloor1", &Elvator::DoAnimationFloor1)
        .method("DoAnimationFloor2", &Elvator::DoAnimationFloor2)
        .method("DoAnimationFloorNeg1", &Elvator::DoAnimationFloorNeg1)
        .method("DoAnimationFloorNeg2", &Elvator::DoAnimationFloorNeg2);
}

} // namespace tether
