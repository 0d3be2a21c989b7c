#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace tether {

class Image;
class RawImage;
class Text;

/// The chapter menu: a row of chapter items unlocked up to the highest
/// chapter reached, a preview and the name of the selected chapter. Clicking
/// an item pulses it, selects it and stores the chapter the game scene will
/// start at (0 for a locked item).
class chptSelector : public Component {
  public:
    std::string pref_totalChptPass = "TotalPassChapter";
    std::string pref_currentChpt = "chapter";
    /// The items in chapter order; each has the children "txtChapterNo",
    /// "lock" and "SelectImage", and a button.
    std::vector<Ref<GameObject>> Chpts;
    /// Preview cameras of chapters 0 to 3, each rendering into its texture.
    std::vector<Ref<GameObject>> TextureRendererCameras;
    Ref<RawImage> rImage;
    Ref<Text> txtChapterName;
    int selectedChpt = 0;
    std::string chpterNumber;
    bool isLocked = false;
    Ref<Image> SelectedImage;
    /// Editor aid: stores `degubcurrent_chpter` as the highest chapter
    /// reached and sets the menu up again, in the next frame.
    bool debugchpter = false;
    int degubcurrent_chpter = 0;

    void start() override;
    void update() override;

    static void reflect(TypeBuilder<chptSelector>& t);

  private:
    void setUp();
    void refreshLocks();
    void itemClicked(Ref<GameObject> item);
    void select(GameObject& item);

    std::array<std::string, 4> chapterNames{"Abandoned Market", "Misty Mystery", "Market Adventure",
                                            "Midnight Thriller"};
};

} // namespace tether
