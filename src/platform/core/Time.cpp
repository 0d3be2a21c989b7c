/*
 * Forwards the clock calls to the current Engine and keeps no time of its own, narrowing the times
 * to float.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace tether {

float Time::time() {
    return static_cast<float>(Engine::current().time());
}
// Stays in double for long runs: near 100000 s neighbouring floats are about 0.008 s apart.
double Time::timeExact() {
    return Engine::current().time();
}
float Time::deltaTime() {
    return static_cast<float>(Engine::current().deltaTime());
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::current().unscaledDeltaTime());
}
float Time::timeScale() {
    return Engine::current().timeScale();
}
void Time::setTimeScale(float scale) {
    Engine::current().setTimeScale(scale);
}
int64_t Time::frameCount() {
    return Engine::current().frameCount();
}

} // namespace tether
