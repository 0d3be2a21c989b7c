#pragma once
// Contact payloads that the physics service hands to component hooks.
#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace tether {

class Collider;
class Rigidbody;
class GameObject;
class CharacterController;

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};
};

/// A collision enter, seen from one of the two objects.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's attached body, if any
    GameObject* gameObject = nullptr;
    std::array<ContactPoint, 4> contacts{};
    uint32_t contactCount = 0;
};

/// A collider hit by a character controller while it moved.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // attached body of the hit collider, if any
    GameObject* gameObject = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 moveDirection{0};
    float moveLength = 0;
};

} // namespace tether
