#include "platform/PlatformTypes.h"

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipTransition.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineRenderer.h"

namespace tether {

void registerPlatformTypes(TypeRegistry& r) {
    // Each service adds its types here, bases first.

    // Animation: clip playback and animator states.
    r.asset<ClipTransition>("ClipTransition");
    r.component<AnimationPlayer>("AnimationPlayer");
    r.asset<StateMachineBehaviour>("StateMachineBehaviour");
    r.record<AnimatorStateData>("AnimatorState");
    r.asset<AnimatorController>("AnimatorController");
    r.component<Animator>("Animator");

    // Splines.
    r.enumeration<SplineDirection>("SplineDirection",
                                   {{"forward", static_cast<int>(SplineDirection::Forward)},
                                    {"backward", static_cast<int>(SplineDirection::Backward)}});
    r.component<SplineComputer>("SplineComputer");
    r.component<SplineFollower>("SplineFollower");
    r.component<SplineRenderer>("SplineRenderer");

    // Physics: colliders, bodies, the character controller.
    r.abstractComponent<Collider>("Collider");
    r.component<BoxCollider, Collider>("BoxCollider");
    r.component<SphereCollider, Collider>("SphereCollider");
    r.component<CapsuleCollider, Collider>("CapsuleCollider");
    r.component<CharacterController, Collider>("CharacterController");
    r.component<Rigidbody>("Rigidbody");
}

} // namespace tether
