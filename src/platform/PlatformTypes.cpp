/*
 * Fills a type registry with the engine's own types, service by service. Each entry ties a C++
 * type to a text name, and the kind of call says whether it is an asset, a component, a record, an
 * enumeration or an abstract base. Some component entries also name a base type, which makes the
 * order of the calls part of the contract. The function keeps no state of its own and writes to
 * the registry it is given.
 */
#include "platform/PlatformTypes.h"

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipTransition.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/gfx/RenderAssets.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tether {

// A new type needs a line here, placed after the base it names. The text name is separate from the
// C++ name, so renaming a class leaves its registered name as it was.
void registerPlatformTypes(TypeRegistry& r) {
    // Each service adds its types here, bases first.

    // Animation: clip playback and animator states.
    r.asset<ClipTransition>("ClipTransition");
    r.component<AnimationPlayer>("AnimationPlayer");
    r.asset<StateMachineBehaviour>("StateMachineBehaviour");
    // The registered name differs from the C++ type here: the record is AnimatorState, without the
    // Data ending.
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
    // The second template argument names the base, so Collider has to be registered above these
    // four entries.
    r.component<BoxCollider, Collider>("BoxCollider");
    r.component<SphereCollider, Collider>("SphereCollider");
    r.component<CapsuleCollider, Collider>("CapsuleCollider");
    r.component<CharacterController, Collider>("CharacterController");
    // A body is registered without a base: it is not a kind of Collider, unlike the character
    // controller above.
    r.component<Rigidbody>("Rigidbody");

    // Navigation.
    r.component<NavMeshAgent>("NavMeshAgent");

    // Render data (drawn by the window; runs keep the values only).
    r.enumeration<PrimitiveShape>(
        "PrimitiveShape",
        {{"box", 0}, {"sphere", 1}, {"capsule", 2}, {"cylinder", 3}, {"plane", 4}, {"quad", 5}});
    r.asset<Sprite>("Sprite");
    r.asset<RenderTexture>("RenderTexture");
    r.asset<Material>("Material");
    r.component<Camera>("Camera");
    r.component<MeshRenderer>("MeshRenderer");
    r.component<LineRenderer>("LineRenderer");
    // The numbers are written by hand, here and in the other enumerations outside the splines.
    // They must be kept equal to the enumerators' values, as the compiler does not compare them.
    // SplineDirection avoids this by casting its enumerators.
    r.enumeration<LightType>("LightType", {{"point", 0}, {"spot", 1}, {"directional", 2}});
    r.component<Light>("Light");

    // Audio.
    r.asset<AudioClip>("AudioClip");
    r.component<AudioSource>("AudioSource");

    // UI widgets.
    r.enumeration<RenderMode>("RenderMode", {{"overlay", 0}, {"camera", 1}});
    // Values run row by row from the upper left, so a value is row times 3 plus column.
    // middleRight is row 1, column 2, which gives 5.
    r.enumeration<TextAnchor>("TextAnchor", {{"upperLeft", 0},
                                             {"upperCenter", 1},
                                             {"upperRight", 2},
                                             {"middleLeft", 3},
                                             {"middleCenter", 4},
                                             {"middleRight", 5},
                                             {"lowerLeft", 6},
                                             {"lowerCenter", 7},
                                             {"lowerRight", 8}});
    r.enumeration<HorizontalWrapMode>("HorizontalWrapMode", {{"wrap", 0}, {"overflow", 1}});
    r.component<Canvas>("Canvas");
    r.component<RectTransform>("RectTransform");
    r.component<CanvasGroup>("CanvasGroup");
    r.abstractComponent<Graphic>("Graphic");
    // Text, Image and RawImage name Graphic as their base and so must stay below it. Button names
    // none, so its place does not depend on Graphic.
    r.component<Text, Graphic>("Text");
    r.component<Image, Graphic>("Image");
    r.component<RawImage, Graphic>("RawImage");
    r.component<Button>("Button");
}

} // namespace tether
