#pragma once

union SDL_Event;

namespace tether::render {

/// A service that runs with the window's frames: sound output, a debug
/// overlay, a recorder. Added to the play loop, called in the order added.
class FrameHook {
  public:
    virtual ~FrameHook() = default;
    /// Every window event, after the loop's own handling (close, resize, F11)
    /// and its turning keys, mouse and touches into engine input (unless a hook
    /// wants the input).
    virtual void event(const SDL_Event& event) { (void)event; }
    /// True while the hook takes the window's input for itself (an open
    /// overlay): events then reach no game control.
    virtual bool wantsInput() const { return false; }
    /// Before the engine's frame.
    virtual void frameBegin() {}
    /// After the world and the UI were drawn into the frame, with the frame
    /// still bound: draw over it here (an overlay).
    virtual void afterDraw() {}
    /// After the frame was shown.
    virtual void frameEnd() {}
};

} // namespace tether::render
