#include "ui/InGameGuide.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tether {

namespace {
GameObject* child(const GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

// Where a mark sits in the banner: a UI mark is placed by its rect's anchored
// position, any other object by its local position. The marks and "BGPanel"
// are siblings, so the start mark's world position is reached by taking its
// local one.
Vec3 markOf(const GameObject& mark) {
    auto* rect = mark.getComponent<RectTransform>();
    return rect ? rect->anchoredPosition : mark.transform().localPosition();
}

// The banner panel's anchored position and its local position move together
// (the banner's marks are laid out with centred anchors).
Vec3 anchoredOf(Object& panel) {
    auto& o = static_cast<GameObject&>(panel);
    auto* rect = o.getComponent<RectTransform>();
    return rect ? rect->anchoredPosition : o.transform().localPosition();
}
void setAnchored(Object& panel, const Vec3& p) {
    auto& o = static_cast<GameObject&>(panel);
    if (auto* rect = o.getComponent<RectTransform>()) rect->anchoredPosition = p;
    o.transform().setLocalPosition(p);
}
} // namespace

void InGameGuide::start() {
    BGPanel = child(&gameObject(), "BGPanel");
    if (GameObject* text = child(BGPanel.get(), "TextDetails"))
        TextDetails = text->getComponent<Text>();
    hidePanel = child(&gameObject(), "hidePanel");
    startPanel = child(&gameObject(), "startPanel");
}

void InGameGuide::SetText(std::string_view text) {
    // Assigned in place: the banner's string keeps its storage from hint to hint.
    std::string& shown = TextDetails->text;
    shown.assign(text);
    if (!NoHides) shown.insert(0, "Tips: ");
    ShowInGameGuide();
}

void InGameGuide::SlideTo(const Vec3& anchored, float duration) {
    Tweens::vec3To(*BGPanel, &anchoredOf, &setAnchored, anchored, duration);
}

void InGameGuide::ShowInGameGuide() {
    const Vec3 start = markOf(*startPanel);
    setAnchored(*BGPanel, start);
    Tweens::scale(BGPanel->transform(), Vec3(1), 0.01f);
    SlideTo(Vec3(0, start.y, start.z), 0.5f);
    if (!NoHides) invoke("DisableInGameGuide", disableTime);
}

void InGameGuide::DisableInGameGuide() {
    SlideTo(markOf(*hidePanel), 0.5f);
    Tweens::scale(BGPanel->transform(), Vec3(0), 0.5f);
}

void InGameGuide::update() {
    if (ShowPanel) {
        ShowInGameGuide();
        ShowPanel = false;
    }
    if (HidelPanel) {
        DisableInGameGuide();
        HidelPanel = false;
    }
}

void InGameGuide::reflect(TypeBuilder<InGameGuide>& t) {
    t.field("NoHides", &InGameGuide::NoHides)
        .field("disableTime", &InGameGuide::disableTime)
        .field("ShowPanel", &InGameGuide::ShowPanel)
        .field("HidelPanel", &InGameGuide::HidelPanel)
        .method("SetText", &InGameGuide::SetText)
        .method("ShowInGameGuide", &InGameGuide::ShowInGameGuide)
        .method("DisableInGameGuide", &InGameGuide::DisableInGameGuide);
}

} // namespace tether
