/*
 * Moves its own object to the first contact point of a tagged collision, ignoring collisions
 * without an object or contacts.
 */
#include "player/RopeInstance.h"

#include "platform/core/Contact.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace tether {

void RopeInstance::onCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag("RopeBander")) return;
    if (collision.contactCount == 0) return;
    transform().setPosition(collision.contacts[0].point);
}

} // namespace tether
