#include "platform/PlatformTypes.h"

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipTransition.h"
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
}

} // namespace tether
