/*
 * Scales the turn by the frame time, keeping its speed independent of frame rate.
 */
#include "world/rotateObj.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace tether {

void rotateObj::update() {
    transform().rotateSelf({0, 0, 25.0f * Time::deltaTime()});
}

} // namespace tether
