#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tether {

template <class T>
class TypeBuilder;

/// The one entry point for chapter tips: picks the tips panel of a chapter.
class GuidanceManager : public Component {
  public:
    /// The tips panels: entry c serves chapter c for 0..2, entry 3 serves
    /// chapter 3 and every higher chapter.
    std::vector<Ref<GameObject>> Chapter_Guides;

    /// Shows only the tips panel for `chapterIndex`.
    void SetGuidues(int chapterIndex);
    /// Hides every tips panel.
    void CloseAllGuidues();

    static void reflect(TypeBuilder<GuidanceManager>& t);
};

} // namespace tether
