#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace tether {

template <class T>
class TypeBuilder;
class Text;
class RectTransform;

/// One hint banner. A hint slides "BGPanel" in from the "startPanel" mark in
/// 0.5 s and, unless `NoHides`, slides it out toward "hidePanel" and shrinks
/// it `disableTime` seconds later. Each show schedules its own hide.
class InGameGuide : public Component {
  public:
    bool NoHides = false;
    float disableTime = 2;
    /// One-shot show and hide requests set in the editor for testing.
    bool ShowPanel = false;
    bool HidelPanel = false;

    /// Shows `text` ("Tips: " in front unless `NoHides`).
    void SetText(std::string_view text);
    void ShowInGameGuide();

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<InGameGuide>& t);

  private:
    /// The hide, run as the delayed call "DisableInGameGuide".
    void DisableInGameGuide();
    void SlideTo(const Vec3& anchored, float duration);

    Ref<GameObject> BGPanel;
    Ref<Text> TextDetails;
    Ref<GameObject> hidePanel;
    Ref<GameObject> startPanel;
};

} // namespace tether
