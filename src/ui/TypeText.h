#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace tether {

template <class T>
class TypeBuilder;
class Text;

/// Types the intro story into a text widget one character at a time, about
/// three times faster while the screen is held, and shrinks the intro panel
/// away on the first tap after typing is complete.
class TypeText : public Component {
  public:
    std::string text =
        "The protaonist receives a mysterious letter with only an address, information about "
        "his missing daughter, a key and a toy doll. He Wants to find out what's going on with "
        "the address written in this letter.";
    Ref<GameObject> Parent;
    Ref<Text> txtComponent;
    /// Seconds after each typed character; read as each character is typed.
    float typeDelay = 0.1f;

    /// Shrinks `Parent` away now; typing goes on.
    void CloseIntro();

    void start() override;
    void update() override;

    bool complete() const { return typingComplete; }
    static void reflect(TypeBuilder<TypeText>& t);

  private:
    Routine Typing();
    void ShrinkParent();
    bool typingComplete = false;
};

} // namespace tether
