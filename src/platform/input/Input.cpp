// Placeholder until the input service lands: no input at all.
#include "platform/input/Input.h"

namespace tether {
bool Input::getKeyDown(std::string_view) {
    return false;
}
bool Input::getKeyUp(std::string_view) {
    return false;
}
bool Input::getKey(std::string_view) {
    return false;
}
bool Input::getMouseButtonDown(int) {
    return false;
}
bool Input::getMouseButtonUp(int) {
    return false;
}
bool Input::getMouseButton(int) {
    return false;
}
float Input::getAxis(std::string_view) {
    return 0;
}
Vec2 Input::mousePosition() {
    return Vec2(0);
}
int Input::touchCount() {
    return 0;
}
Touch Input::getTouch(int) {
    return {};
}
int Input::screenWidth() {
    return 1920;
}
int Input::screenHeight() {
    return 1080;
}
void InputFeed::keyDown(std::string_view) {}
void InputFeed::keyUp(std::string_view) {}
void InputFeed::mouseDown(int) {}
void InputFeed::mouseUp(int) {}
void InputFeed::mouseAxes(float, float) {}
void InputFeed::mousePosition(Vec2) {}
void InputFeed::touches(const std::vector<Touch>&) {}
void InputFeed::screenSize(int, int) {}
void InputFeed::reset() {}
} // namespace tether
