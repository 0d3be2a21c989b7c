/*
 * Switches between the chapters' tips panels and forwards hint texts to the two banners. Selecting
 * a chapter first closes all panels, so at most one entry is opened per call.
 */
#include "ui/GuidanceManager.h"

#include <algorithm>

#include "platform/reflect/TypeRegistry.h"
#include "ui/InGameGuide.h"

namespace tether {

void GuidanceManager::SetGuidues(int chapterIndex) {
    CloseAllGuidues();
    // A negative chapter has no panel of its own; it gets none.
    const int entry = std::min(chapterIndex, 3);
    if (entry >= 0 && static_cast<size_t>(entry) < Chapter_Guides.size())
        if (GameObject* panel = Chapter_Guides[static_cast<size_t>(entry)].get())
            panel->setActive(true);
}

void GuidanceManager::CloseAllGuidues() {
    // Empty entries are skipped, so a chapter may go without a panel.
    for (auto& panel : Chapter_Guides)
        if (panel) panel->setActive(false);
}

void GuidanceManager::InGameGuide(std::string_view text) {
    inGameGuide->SetText(text);
}

void GuidanceManager::InGameTopGuide(std::string_view text) {
    inGameTopGuide->SetText(text);
}

void GuidanceManager::reflect(TypeBuilder<GuidanceManager>& t) {
    t.field("inGameGuide", &GuidanceManager::inGameGuide)
        .field("inGameTopGuide", &GuidanceManager::inGameTopGuide)
        .field("Chapter_Guides", &GuidanceManager::Chapter_Guides)
        .method("SetGuidues", &GuidanceManager::SetGuidues)
        .method("CloseAllGuidues", &GuidanceManager::CloseAllGuidues)
        .method("InGameGuide", &GuidanceManager::InGameGuide)
        .method("InGameTopGuide", &GuidanceManager::InGameTopGuide);
}

} // namespace tether
