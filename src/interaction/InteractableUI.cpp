/*
 * Drives the message box: fades it in and out through the FadeInOut on the same object and writes
 * its texts. Each call checks for the part it needs and logs an error when that is missing, so a
 * partly wired box still does the rest. Showing and filling are separate calls; Door and Key show
 * the box first and then write the text.
 */
#include "interaction/InteractableUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "player/Item.h"
#include "ui/FadeInOut.h"
#include "ui/btnClicker.h"

namespace tether {

namespace {
FadeInOut* fadeOf(InteractableUI& box) {
    auto* fade = box.getComponent<FadeInOut>();
    if (!fade) Log::error("Message box " + box.gameObject().path() + " has no FadeInOut");
    return fade;
}
void setText(InteractableUI& box, const Ref<Text>& widget, const char* field, std::string text) {
    if (Text* t = widget.get())
        t->text = std::move(text);
    else
        Log::error("Message box " + box.gameObject().path() + " has no " + field);
}
} // namespace

void InteractableUI::ShowMsg() {
    // Despite its name, Fade_Out_Method() is the call that shows the box, and Fade_In_Method() the
    // one that hides it.
    if (FadeInOut* fade = fadeOf(*this)) fade->Fade_Out_Method();
}

void InteractableUI::HideMsg() {
    if (FadeInOut* fade = fadeOf(*this)) fade->Fade_In_Method();
}

void InteractableUI::SetUIDetails(Item* _item) {
    // Without an item the box keeps the texts it had.
    if (!_item) return;
    setText(*this, txtName, "txtName", _item->name);
    setText(*this, txtMsgDetail, "txtMsgDetail", _item->msg);
}

void InteractableUI::SetUIDetails(std::string msg) {
    // The title is left alone, so it still shows whatever was there before.
    setText(*this, txtMsgDetail, "txtMsgDetail", std::move(msg));
}

void InteractableUI::reflect(TypeBuilder<InteractableUI>& t) {
    t.field("txtName", &InteractableUI::txtName)
        .field("txtMsgDetail", &InteractableUI::txtMsgDetail)
        .field("btn", &InteractableUI::btn)
        .method("ShowMsg", &InteractableUI::ShowMsg)
        .method("HideMsg", &InteractableUI::HideMsg)
        .method("SetUIDetails",
                static_cast<void (InteractableUI::*)(Item*)>(&InteractableUI::SetUIDetails))
        .method("SetUIDetails",
                static_cast<void (InteractableUI::*)(std::string)>(&InteractableUI::SetUIDetails));
}

} // namespace tether
