#pragma once

namespace tether {

/// An engine service that takes part in the frame (physics, tweens, input,
/// the ad SDK, rendering). The Engine calls it at its phases, in the order the
/// services were added; docs/frame-order.md lists the phases.
class System {
  public:
    virtual ~System() = default;
    /// Phase 1, before a pending scene load is applied (SDK reports arrive here).
    virtual void frameStart() {}
    /// Phase 1, after a scene load was applied (navigation meshes bake here).
    virtual void sceneLoaded() {}
    /// Phase 4, after the components' fixedUpdate of one fixed step.
    virtual void fixedStep(float dt) { (void)dt; }
    /// Phase 5: input for this frame, UI pointer events and clicks.
    virtual void input() {}
    /// Phase 6b: per-frame service work right after the components' update
    /// (navigation agents move here).
    virtual void afterUpdate(float dt) { (void)dt; }
    /// Phase 8: tweens advance.
    virtual void tweens(float dt) { (void)dt; }
    /// Phase 10.
    virtual void render() {}
    /// Phase 11, after deferred destruction: end-of-frame bookkeeping.
    virtual void frameEnd() {}
};

} // namespace tether
