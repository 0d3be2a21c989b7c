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

void InGameGuide::SetText(std::string text) {
    TextDetails->text = NoHides ? text : "Tips: " + text;
    ShowInGameGuide();
}

void InGameGuide::SlideTo(const Vec3& anchored, float duration) {
    Tweens::vec3To(*BGPanel, &anchoredOf, &setAnchored, anchored, duration);
}

void InGameGuide::ShowInGameGuide() {
    Transform& panel = BGPanel->transform();
    panel.setPosition(startPanel->transform().position());
    setAnchored(*BGPanel, panel.localPosition());
    Tweens::scale(panel, Vec3(1), 0.01f);
    const Vec3 local = panel.localPosition();
    SlideTo(Vec3(0, local.y, local.z), 0.5f);
    if (!NoHides) invoke("DisableInGameGuide", disableTime);
}

void InGameGuide::DisableInGameGuide() {
    SlideTo(hidePanel->transform().localPosition(), 0.5f);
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
