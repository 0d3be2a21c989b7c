/*
 * Gives the visible stretch of a spline as points and keeps the component on the engine's draw
 * list while it is enabled.
 */
#include "platform/spline/SplineRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/gfx/Drawables.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/spline/SplineComputer.h"

namespace tether {

void SplineRenderer::drawnPoints(std::vector<Vec3>& out) const {
    out.clear();
    const float from = std::clamp(clipFrom, 0.f, 1.f), to = std::clamp(clipTo, 0.f, 1.f);
    // Equal clips draw nothing, where sample would return two identical points. Clips of 0.2 and
    // 1.5 draw from 0.2 to 1.
    if (!spline || to <= from) return;
    spline->sample(from, to, out);
}

void SplineRenderer::onEnable() {
    Drawables::of(gameObject().engine()).add(*this);
}

void SplineRenderer::onDisable() {
    // find may give null, so disabling does not depend on the list being there.
    if (Drawables* d = Drawables::find(gameObject().engine())) d->remove(*this);
}

void SplineRenderer::reflect(TypeBuilder<SplineRenderer>& t) {
    t.field("spline", &SplineRenderer::spline)
        .field("clipFrom", &SplineRenderer::clipFrom)
        .field("clipTo", &SplineRenderer::clipTo)
        .field("width", &SplineRenderer::width)
        .field("color", &SplineRenderer::color);
}

} // namespace tether
