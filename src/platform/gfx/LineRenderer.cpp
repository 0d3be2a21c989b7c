/*
 * Edits a line's points with bounds checks, and lists the line for drawing while it is enabled.
 * The points vector is the only state behind the count, so resizing it is all that a new count
 * takes.
 */
#include "platform/gfx/LineRenderer.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gfx/Drawables.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

namespace {
// More points than any cable or guide line has; a count beyond it is a typo'd
// argument that would try to allocate gigabytes.
constexpr int kMaxPoints = 100000;
} // namespace

// Too large a count changes nothing, while a negative one counts as 0 and empties the line.
// Growing keeps the points already there: from 2 to 4, points 0 and 1 stay and 2 and 3 start at
// zero.
void LineRenderer::setPositionCount(int count) {
    if (count > kMaxPoints) {
        Log::error("LineRenderer.SetPositionCount " + std::to_string(count) + " is more than " +
                   std::to_string(kMaxPoints) + " points; the line stays at " +
                   std::to_string(positionCount()) + " on " + gameObject().path());
        return;
    }
    positions.resize(static_cast<size_t>(count < 0 ? 0 : count), Vec3(0));
}

void LineRenderer::setPosition(int index, const Vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::error("LineRenderer.SetPosition index " + std::to_string(index) +
                   " out of bounds (point count " + std::to_string(positionCount()) + ") on " +
                   gameObject().path());
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

// Unlike setPosition, a bad index is not logged here.
Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0);
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::onEnable() {
    Drawables::of(gameObject().engine()).add(*this);
}

void LineRenderer::onDisable() {
    if (Drawables* d = Drawables::find(gameObject().engine())) d->remove(*this);
}

// Writing the computed "positionCount" goes through setPositionCount, so the same limit and the
// same treatment of negatives hold there.
void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .computed<int>(
            "positionCount", [](LineRenderer& l) { return l.positionCount(); },
            [](LineRenderer& l, const int& n) { l.setPositionCount(n); })
        .method("SetPositionCount", &LineRenderer::setPositionCount);
}

} // namespace tether
