#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tether {

template <class T>
class TypeBuilder;

/// An axis-aligned rectangle.
struct Rect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

/// Places a UI widget inside its parent's rect: the anchors mark a point or
/// an area of the parent (fractions 0..1), `sizeDelta` is the size beyond
/// the anchored area, `pivot` the point of the widget (fractions of its own
/// size) that sits at the anchors plus `anchoredPosition`. Canvas units; the
/// object's local position (x, y) adds to the anchored position, and its
/// local scale scales the widget about its pivot. An object under a
/// canvas without a RectTransform fills its parent.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec3 anchoredPosition{0}; // x, y in canvas units; z kept for depth
    Vec2 sizeDelta{100};

    /// The size in canvas units (the anchored area plus sizeDelta).
    Vec2 rectSize() const;
    /// The widget's rect on screen, in pixels from the bottom-left corner.
    Rect screenRect() const;
    /// The pivot's position on screen, in pixels.
    Vec2 screenPoint() const;

    /// The screen rect of any object: its RectTransform's, or its parent's
    /// when it has none (the whole screen at the top).
    static Rect screenRectOf(const GameObject& object);

    static void reflect(TypeBuilder<RectTransform>& t);
};

} // namespace tether
