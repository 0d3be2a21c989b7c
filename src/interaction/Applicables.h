#pragma once
#include "platform/core/Component.h"

namespace tether {

template <class T>
class TypeBuilder;

/// Base of keys and doors: before its first frame the component puts its
/// object on the "Interactable" layer, where the focus ray finds it, then
/// calls `Init()`. Keys added while the game runs get the same treatment.
class Applicables : public Component {
  public:
    void start() final;
    /// Set-up of the concrete type; nothing in the base.
    virtual void Init() {}

    static void reflect(TypeBuilder<Applicables>& t);
};

/// Puts the object on the layer named "Interactable" (logs an error when the
/// project defines no such layer).
void putOnInteractableLayer(GameObject& object);

} // namespace tether
