#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tether {

template <class T>
class TypeBuilder;
class InGameGuide;

/// The one entry point for guidance: picks the tips panel of a chapter and
/// sends hint texts to the two banners.
class GuidanceManager : public Component {
  public:
    /// The main and the top hint banner.
    Ref<tether::InGameGuide> inGameGuide;
    Ref<tether::InGameGuide> inGameTopGuide;
    /// The tips panels: entry c serves chapter c for 0..2, entry 3 serves
    /// chapter 3 and every higher chapter.
    std::vector<Ref<GameObject>> Chapter_Guides;

    /// Shows only the tips panel for `chapterIndex`.
    void SetGuidues(int chapterIndex);
    /// Hides every tips panel.
    void CloseAllGuidues();
    /// Shows `text` on the main banner.
    void InGameGuide(std::string_view text);
    /// Shows `text` on the top banner.
    void InGameTopGuide(std::string_view text);

    static void reflect(TypeBuilder<GuidanceManager>& t);
};

} // namespace tether
