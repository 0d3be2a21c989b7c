#pragma once
// Building blocks for the physics tests: solid boxes, bodies and a component
// that counts the contacts its object receives.
#include <string>
#include <vector>

#include "platform/core/Contact.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace tether::testing {

class ContactCounter : public Component {
  public:
    int triggers = 0, collisions = 0, controllerHits = 0;
    std::vector<std::string> others; // names of the other objects, in order
    Collision lastCollision;
    ControllerColliderHit lastHit;
    ControllerColliderHit wallHit; // the last hit of an object named "Wall"
    std::vector<std::string> hitNames;
    void onTriggerEnter(Collider& other) override {
        ++triggers;
        others.push_back(other.gameObject().name());
    }
    void onCollisionEnter(const Collision& c) override {
        ++collisions;
        lastCollision = c;
        others.push_back(c.gameObject->name());
    }
    void onControllerColliderHit(const ControllerColliderHit& hit) override {
        ++controllerHits;
        lastHit = hit;
        hitNames.push_back(hit.gameObject->name());
        if (hit.gameObject->name() == "Wall") wallHit = hit;
    }
};

/// A box collider of `size` centred at `pos`, built inactive first so that
/// its creation sees the values (the way a scene load does).
inline BoxCollider& makeBox(Engine& e, const char* name, Vec3 pos, Vec3 size, bool trigger = false,
                            Transform* parent = nullptr) {
    GameObject& o = e.createObject(name, parent);
    o.setActive(false);
    o.transform().setPosition(pos);
    auto& box = o.addComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    o.setActive(true);
    return box;
}

inline Rigidbody& makeBody(Engine& e, const char* name, Vec3 pos, float radius = 0.5f,
                           bool kinematic = false) {
    GameObject& o = e.createObject(name);
    o.setActive(false);
    o.transform().setPosition(pos);
    o.addComponent<SphereCollider>().radius = radius;
    auto& rb = o.addComponent<Rigidbody>();
    rb.setIsKinematic(kinematic);
    o.setActive(true);
    return rb;
}

inline CharacterController& makePlayer(Engine& e, Vec3 pos) {
    GameObject& o = e.createObject("Player");
    o.setActive(false);
    o.setTag("Player");
    o.transform().setPosition(pos);
    auto& cc = o.addComponent<CharacterController>();
    cc.height = 2;
    cc.radius = 0.5f;
    o.setActive(true);
    return cc;
}

} // namespace tether::testing
