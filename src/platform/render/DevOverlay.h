#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FrameHook.h"

namespace tether {
class Engine;
enum class AdFormat;
} // namespace tether

namespace tether::render {

class Window;

/// What the window draws with Dear ImGui over the game:
/// - the ad simulator's ads as placeholders a player can see and tap: a
///   shown full-screen ad is a labelled card over the whole game (format,
///   unit, the countdown to its hidden report, a close mark where the format
///   has one, what a rewarded ad grants), banner and medium-rectangle views
///   are labelled rectangles in their background colour. A tap on one is the
///   simulator's click; nothing else changes a report or its timing. While a
///   full-screen ad is up the game under it gets no input;
/// - the developer overlay, opened and closed with F1: the frame time split
///   into game, physics and drawing, the sections the game fills in (the
///   focus, task managers, stored progress, ads), a chapter picker, and the
///   problems the window was told about. While open it takes the window's
///   input, so nothing reaches the game.
/// Closed and with no ad up, it costs a look at each event and one check a
/// frame.
class DevOverlay : public FrameHook {
  public:
    /// A titled block of text lines, filled in each frame while open.
    struct Section {
        std::string title;
        std::function<void(std::vector<std::string>& lines)> fill;
    };

    explicit DevOverlay(Window& window);
    ~DevOverlay() override;
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    /// The engine whose frames and ads are shown (null: none).
    void setEngine(Engine* engine);
    void addSection(Section section) { m_sections.push_back(std::move(section)); }
    /// A row of chapter buttons; `pick(n)` runs when chapter n is pressed.
    void setChapterPicker(int chapters, std::function<void(int)> pick);
    /// Told of every tap that clicked an ad (a recorder writes it down).
    void setAdClickListener(std::function<void(AdFormat)> listener) {
        m_onAdClick = std::move(listener);
    }
    /// A problem to show (a file that did not load), newest last.
    void report(const std::string& problem);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    /// CPU milliseconds the overlay took to build and draw its last frame.
    double lastCostMs() const { return m_costMs; }

    void event(const SDL_Event& event) override;
    bool wantsInput() const override { return m_open || m_adCovers; }
    void frameEnd() override;
    void afterDraw() override;

  private:
    static constexpr int kHistory = 120;
    struct Card {
        AdFormat format;
        std::string title, detail;
        Color colour;
        Vec2 min, max; // engine screen pixels, from the bottom-left
        bool closeMark = false;
    };
    void gatherAds();
    bool tapAd(Vec2 screenPoint);
    void drawCards();
    void drawWindow();

    Window& m_window;
    Engine* m_engine = nullptr;
    bool m_ready = false;
    bool m_open = false;
    bool m_adCovers = false; // a full-screen ad is up
    std::vector<Section> m_sections;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_problems;
    std::vector<Card> m_cards;
    int m_chapters = 0;
    std::function<void(int)> m_pick;
    std::function<void(AdFormat)> m_onAdClick;
    std::array<float, kHistory> m_game{}, m_physics{}, m_drawing{};
    int m_at = 0;
    double m_costMs = 0;
};

} // namespace tether::render
