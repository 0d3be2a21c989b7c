/*
 * Reacts to colliders entering the trigger, skipping those without the "ground" tag and those with
 * no attached rigidbody.
 */
#include "world/PlayerDetectionSystem.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace tether {

void PlayerDetectionSystem::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("ground")) return;
    if (Rigidbody* body = other.attachedRigidbody()) body->setIsKinematic(false);
}

} // namespace tether
