#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Opacity and input flags for a widget and everything under it. Nested
/// groups combine: a widget takes input only when every enabled group on it
/// and above it is interactable, and is hit by pointer rays only when every
/// one blocks them (up to a group that ignores its parents).
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static bool allowsInteraction(const GameObject& object);
    static bool allowsRaycasts(const GameObject& object);
    /// The product of the alphas of the groups on and above `object`.
    static float effectiveAlpha(const GameObject& object);

    static void reflect(TypeBuilder<CanvasGroup>& t);
};

} // namespace tether
