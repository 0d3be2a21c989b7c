#include "platform/ui/RectTransform.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace tether {

namespace {

/// A widget's local frame: screen = origin + scale * local, where the local
/// rect is `rect` (its pivot at the local origin).
struct Frame {
    Vec2 origin{0};
    Vec2 scale{1};
    Rect rect;
    Vec2 toScreen(Vec2 local) const { return origin + scale * local; }
    Rect screen() const { return {toScreen(rect.min), toScreen(rect.max)}; }
};

Frame screenFrame(float scaleFactor) {
    const float s = scaleFactor > 0 ? scaleFactor : 1;
    Frame f;
    f.scale = Vec2(s);
    f.rect = {Vec2(0), Vec2(Input::screenWidth(), Input::screenHeight()) / s};
    return f;
}

Frame frameOf(const GameObject& o) {
    const Transform* parent = o.transform().parent();
    // The top canvas is the screen; nested canvases lay out like any widget.
    if (auto* canvas = o.getComponent<Canvas>();
        canvas && !(parent && Canvas::of(parent->gameObject())))
        return screenFrame(canvas->scaleFactor);
    Frame p = parent ? frameOf(parent->gameObject()) : screenFrame(1);
    auto* r = o.getComponent<RectTransform>();
    if (!r) return p;
    const Vec2 parentSize = p.rect.size();
    const Vec2 lo = p.rect.min + parentSize * r->anchorMin;
    const Vec2 hi = p.rect.min + parentSize * r->anchorMax;
    const Vec2 size = (hi - lo) + r->sizeDelta;
    // Moving the object's transform (a slide tween) moves the widget too.
    const Vec2 moved(o.transform().localPosition());
    const Vec2 pivotAt = lo + (hi - lo) * r->pivot + Vec2(r->anchoredPosition) + moved;
    const Vec3 s3 = o.transform().localScale();
    Frame f;
    f.origin = p.toScreen(pivotAt);
    f.scale = p.scale * Vec2(s3.x, s3.y);
    f.rect = {-size * r->pivot, size * (Vec2(1) - r->pivot)};
    return f;
}

// A negative scale mirrors a rect; keep min below max.
Rect ordered(Rect r) {
    if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);
    if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
    return r;
}

} // namespace

Vec2 RectTransform::rectSize() const {
    return frameOf(gameObject()).rect.size();
}

Rect RectTransform::screenRect() const {
    return ordered(frameOf(gameObject()).screen());
}

Vec2 RectTransform::screenPoint() const {
    return frameOf(gameObject()).origin;
}

Rect RectTransform::screenRectOf(const GameObject& object) {
    return ordered(frameOf(object).screen());
}

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .property("rectSize", &RectTransform::rectSize)
        .property("screenPoint", &RectTransform::screenPoint);
}

} // namespace tether
