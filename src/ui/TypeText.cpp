/*
 * Types a text into a widget from a routine while `update()` handles the presses. The two share
 * `typeDelay`, which sets the pace, and `typingComplete`, which lets a press shrink the panel.
 */
#include "ui/TypeText.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace tether {

namespace {
// Bytes of the UTF-8 character that starts at `i`, so that a character is
// never typed in halves.
size_t characterLength(const std::string& s, size_t i) {
    size_t n = 1;
    // UTF-8 continuation bytes have 10 as their top two bits. For "é" (C3 A9) the second byte
    // matches, so the length is 2.
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}
} // namespace

void TypeText::start() {
    startRoutine(Typing());
}

Routine TypeText::Typing() {
    // Works on a copy, so changing `text` during typing does not disturb the indices.
    const std::string toType = text;
    co_await endOfFrame();
    for (size_t i = 0; i < toType.size();) {
        const size_t n = characterLength(toType, i);
        if (txtComponent) txtComponent->text += toType.substr(i, n);
        i += n;
        co_await waitSeconds(typeDelay);
    }
    co_await endOfFrame();
    Log::info("Typing is Complete");
    typingComplete = true;
}

void TypeText::update() {
    if (Input::getMouseButtonDown(0)) {
        // Takes effect from the next character, as a wait already begun keeps its length.
        typeDelay = 0.03f;
        if (typingComplete) ShrinkParent();
    }
    if (Input::getMouseButtonUp(0)) typeDelay = 0.1f;
}

void TypeText::CloseIntro() {
    ShrinkParent();
}

void TypeText::ShrinkParent() {
    if (Parent) Tweens::scale(Parent->transform(), Vec3(0), 0.5f);
}

void TypeText::reflect(TypeBuilder<TypeText>& t) {
    t.field("text", &TypeText::text)
        .field("Parent", &TypeText::Parent)
        .field("txtComponent", &TypeText::txtComponent)
        .field("typeDelay", &TypeText::typeDelay)
        .field("typingComplete", &TypeText::typingComplete)
        .method("CloseIntro", &TypeText::CloseIntro);
}

} // namespace tether
