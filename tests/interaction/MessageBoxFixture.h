#pragma once
// A message box built in code the way scenes build it: a faded panel with a
// title, a message text and the shared button, held by the scene's UIManager.
#include <string>
#include <vector>

#include "interaction/I_Interactable.h"
#include "interaction/InteractableUI.h"
#include "interaction/UIManager.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/FadeInOut.h"
#include "ui/btnClicker.h"

namespace tether::testing {

/// An interactable that writes each contract call to a shared journal.
class RecordingInteractable : public Component, public I_Interactable {
  public:
    std::vector<std::string>* journal = nullptr;
    bool isActionComplete = false;
    bool getIsActionComplete() const override { return isActionComplete; }
    void setIsActionComplete(bool v) override { isActionComplete = v; }
    void DoAnimation() override { note("DoAnimation"); }
    void ShowMessage(UIManager*) override { note("ShowMessage"); }
    void HideMessage(UIManager*) override { note("HideMessage"); }
    void ButtonClick(UIManager*) override { note("ButtonClick"); }

  private:
    void note(const char* what) {
        if (journal) journal->push_back(gameObject().name() + "." + what);
    }
};

class MessageBoxFixture : public EngineFixture {
  protected:
    MessageBoxFixture() {
        GameObject& canvas = object("Canvas");
        GameObject& panel = object("MessageBox", &canvas);
        group = &panel.addComponent<CanvasGroup>();
        fade = &panel.addComponent<FadeInOut>();
        fade->obj = group;
        fade->speed = 0.5f;
        group->alpha = 0;
        title = &object("Title", &panel).addComponent<Text>();
        detail = &object("Detail", &panel).addComponent<Text>();
        GameObject& button = object("Button", &panel);
        boxButton = &button.addComponent<Button>();
        clicker = &button.addComponent<btnClicker>();
        box = &panel.addComponent<InteractableUI>();
        box->txtName = title;
        box->txtMsgDetail = detail;
        box->btn = clicker;
        getButton = &object("GetButton", &canvas).addComponent<Button>();
        ui = &object("UIManager").addComponent<UIManager>();
        ui->messageBox = box;
        ui->btnGet = getButton;
    }

    /// Presses the box button and lets its pulse (0.2 s) run out.
    void pressBoxButton() {
        ASSERT_TRUE(boxButton->press());
        stepSeconds(0.3);
    }

    CanvasGroup* group = nullptr;
    FadeInOut* fade = nullptr;
    Text* title = nullptr;
    Text* detail = nullptr;
    Button* boxButton = nullptr;
    btnClicker* clicker = nullptr;
    InteractableUI* box = nullptr;
    Button* getButton = nullptr;
    UIManager* ui = nullptr;
};

} // namespace tether::testing
