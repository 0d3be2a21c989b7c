/*
 * Draws a developer window with ImGui and stands in for simulated ads by drawing cards over the
 * game. Each afterDraw rebuilds the card list from the engine's AdSimulator, then draws the cards
 * and, when open, the window. Between draws, event tests taps against that same list, so a tap
 * hits what was last gathered. frameEnd feeds the timing graphs, but only while the window is open
 * with an engine attached. Card rectangles are kept in engine pixels with y pointing up, and are
 * flipped where SDL or ImGui coordinates meet them.
 */
#include "platform/render/DevOverlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "platform/adsdk/AdSimulator.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"

namespace tether::render {

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Placeholder sizes in engine screen pixels (1080 tall).
constexpr Vec2 kBanner(640, 100);
constexpr Vec2 kMRec(600, 500);
// Side of the square in a card's top right corner. The hit test in tapAd and the cross in
// drawCards share it, so the two stay aligned.
constexpr float kCloseMark = 90;

// Any format other than the two view formats counts as covering the screen.
bool fullScreen(AdFormat f) {
    return f != AdFormat::Banner && f != AdFormat::MRec;
}

const char* title(AdFormat f) {
    switch (f) {
    case AdFormat::AppOpen:
        return "App-open ad";
    case AdFormat::Interstitial:
        return "Interstitial ad";
    case AdFormat::Rewarded:
        return "Rewarded ad";
    case AdFormat::RewardedInterstitial:
        return "Rewarded interstitial ad";
    case AdFormat::Banner:
        return "Banner ad";
    case AdFormat::MRec:
        return "Medium rectangle ad";
    }
    // Reached only by a value outside the cases above.
    return "Ad";
}

ImU32 colourOf(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Kept to at least 1 each way because drawCards divides by it.
Vec2 screenSize() {
    return Vec2(std::max(Input::screenWidth(), 1), std::max(Input::screenHeight(), 1));
}

} // namespace

DevOverlay::DevOverlay(Window& window) : m_window(window) {
    // Without a window or GL context no ImGui context is created here, and the destructor returns
    // early when it finds none.
    if (!window.handle() || !window.glContext()) return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the player's files
    ImGui::StyleColorsDark();
    m_ready = ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext()) &&
              ImGui_ImplOpenGL3_Init("#version 330 core");
}

DevOverlay::~DevOverlay() {
    // Turns frame measuring off on the attached engine, so that engine must still be alive here or
    // have been detached earlier.
    setEngine(nullptr);
    if (!ImGui::GetCurrentContext()) return;
    if (m_ready) {
        // The backends go before the context, since their shutdown works on the current ImGui
        // context.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

// Swaps the observed engine; null detaches. The old one stops measuring before the pointer is
// replaced, and cards gathered from it are dropped so a later tap can't hit them.
void DevOverlay::setEngine(Engine* engine) {
    if (m_engine) m_engine->measureFrames(false);
    m_engine = engine;
    m_cards.clear();
    m_adCovers = false;
    if (m_engine) m_engine->measureFrames(m_open);
}

// A count of zero or an empty function hides the chapter section in drawWindow.
void DevOverlay::setChapterPicker(int chapters, std::function<void(int)> pick) {
    m_chapters = chapters;
    m_pick = std::move(pick);
}

void DevOverlay::report(const std::string& problem) {
    m_problems.push_back(problem);
    // Keeps the latest 20: the 21st report pushes out the oldest.
    if (m_problems.size() > 20) m_problems.erase(m_problems.begin());
}

void DevOverlay::setOpen(bool open) {
    // Stays closed if the ImGui backends did not start. The engine measures frames only while the
    // window is open.
    m_open = open && m_ready;
    if (m_engine) m_engine->measureFrames(m_open);
}

// A tap on an ad is the simulator's click; the close mark of a full-screen
// ad takes the tap and does nothing else (the ad goes at its own time).
bool DevOverlay::tapAd(Vec2 p) {
    if (!m_engine) return false;
    // Backwards, because later cards are drawn on top: a full-screen ad takes the tap before a
    // banner beneath it.
    for (auto it = m_cards.rbegin(); it != m_cards.rend(); ++it) {
        const Card& c = *it;
        if (p.x < c.min.x || p.x > c.max.x || p.y < c.min.y || p.y > c.max.y) continue;
        if (c.closeMark && p.x >= c.max.x - kCloseMark && p.y >= c.max.y - kCloseMark) return true;
        AdSimulator* sim = m_engine->findService<AdSimulator>();
        // The callback runs only if the simulator accepts the click; the tap counts as taken
        // either way.
        if (sim && sim->click(c.format) && m_onAdClick) m_onAdClick(c.format);
        return true;
    }
    return false;
}

void DevOverlay::event(const SDL_Event& e) {
    // Checked before anything else so F1 works both open and closed. Key repeats are ignored, or
    // holding the key would flicker the window.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
        setOpen(!m_open);
        return;
    }
    // While open, the other events go to ImGui alone and ads can't be tapped.
    if (m_open) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        return;
    }
    if (m_cards.empty()) return;
    const Vec2 screen = screenSize();
    if (e.type == SDL_FINGERDOWN) {
        // Finger positions run from 0 to 1 with y down, hence the flip.
        tapAd(Vec2(e.tfinger.x * screen.x, (1 - e.tfinger.y) * screen.y));
    } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
               e.button.which != SDL_TOUCH_MOUSEID) {
        int w = 1, h = 1;
        SDL_GetWindowSize(m_window.handle(), &w, &h);
        // Scales window units to engine pixels: in a 960x540 window with a 1920x1080 screen, a
        // click at (480, 135) becomes (960, 810).
        tapAd(Vec2(static_cast<float>(e.button.x) / static_cast<float>(std::max(w, 1)) * screen.x,
                   (1 - static_cast<float>(e.button.y) / static_cast<float>(std::max(h, 1))) *
                       screen.y));
    }
}

void DevOverlay::gatherAds() {
    m_cards.clear();
    m_adCovers = false;
    AdSimulator* sim = m_engine ? m_engine->findService<AdSimulator>() : nullptr;
    if (!sim) return;
    const Vec2 screen = screenSize();
    for (const AdSimulator::ViewState& v : sim->views()) {
        if (!v.shown) continue;
        Card c{v.format, title(v.format), v.adUnitId, Color{0.5f, 0.5f, 0.5f, 1}, {}, {}, false};
        if (v.hasBackground) c.colour = v.background;
        const Vec2 size = v.format == AdFormat::MRec ? kMRec : kBanner;
        const float x = (screen.x - size.x) / 2;
        // Zero is the bottom edge, used for every position but TopCenter. On a 1920x1080 screen a
        // top banner spans x 640 to 1280 and y 980 to 1080.
        const float y = v.position == AdViewPosition::TopCenter ? screen.y - size.y : 0;
        c.min = Vec2(x, y);
        c.max = Vec2(x, y) + size;
        m_cards.push_back(std::move(c));
    }
    // Added after the views so these cards lie on top.
    for (const AdSimulator::OnScreen& a : sim->onScreen()) {
        if (!fullScreen(a.format)) continue;
        char detail[256];
        std::snprintf(detail, sizeof detail, "unit %s\nhidden in %.1f s", a.adUnitId.c_str(),
                      a.hiddenIn);
        std::string text = detail;
        if (a.format == AdFormat::Rewarded || a.format == AdFormat::RewardedInterstitial)
            text += "\ngrants " + std::to_string(a.reward.amount) + " " + a.reward.label;
        Card c{a.format,
               title(a.format),
               text,
               Color{0.08f, 0.08f, 0.12f, 0.96f},
               Vec2(0),
               screen,
               a.format != AdFormat::Rewarded};
        m_cards.push_back(std::move(c));
        m_adCovers = true;
    }
}

void DevOverlay::drawCards() {
    const Vec2 screen = screenSize();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    auto at = [&](Vec2 p) {
        return ImVec2(p.x / screen.x * display.x, (screen.y - p.y) / screen.y * display.y);
    };
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    for (const Card& c : m_cards) {
        // ImGui's y points down, so the card's upper edge (max.y) gives the top left corner.
        const ImVec2 lo = at(Vec2(c.min.x, c.max.y)), hi = at(Vec2(c.max.x, c.min.y));
        draw->AddRectFilled(lo, hi, colourOf(c.colour));
        draw->AddRect(lo, hi, IM_COL32(255, 255, 255, 200));
        const ImVec2 text(lo.x + 8, lo.y + 6);
        draw->AddText(text, IM_COL32(255, 255, 255, 255), c.title.c_str());
        draw->AddText(ImVec2(text.x, text.y + ImGui::GetTextLineHeightWithSpacing()),
                      IM_COL32(220, 220, 220, 255), c.detail.c_str());
        if (c.closeMark) {
            const ImVec2 m0 = at(Vec2(c.max.x - kCloseMark, c.max.y));
            const ImVec2 m1 = at(Vec2(c.max.x, c.max.y - kCloseMark));
            draw->AddRect(m0, m1, IM_COL32(255, 255, 255, 255));
            draw->AddLine(m0, m1, IM_COL32(255, 255, 255, 255), 2);
            draw->AddLine(ImVec2(m0.x, m1.y), ImVec2(m1.x, m0.y), IM_COL32(255, 255, 255, 255), 2);
        }
    }
}

void DevOverlay::frameEnd() {
    if (!m_open || !m_engine) return;
    const Engine::FrameTimes& t = m_engine->frameTimes();
    m_physics[static_cast<size_t>(m_at)] = static_cast<float>(t.fixedMs);
    m_drawing[static_cast<size_t>(m_at)] = static_cast<float>(t.renderMs);
    // What remains after physics and drawing: 16 ms in total less 3 and 5 leaves 8. Clamped so the
    // graph never goes below zero.
    m_game[static_cast<size_t>(m_at)] =
        static_cast<float>(std::max(0.0, t.totalMs - t.fixedMs - t.renderMs));
    // The arrays are rings: m_at is the next slot to write and so, once they are full, the oldest
    // sample.
    m_at = (m_at + 1) % kHistory;
}

void DevOverlay::drawWindow() {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
    ImGui::Begin("Tether (F1 closes)");
    // The newest sample sits just before m_at; adding kHistory keeps the index from going negative
    // when m_at is 0.
    const int last = (m_at + kHistory - 1) % kHistory;
    auto graph = [&](const char* label, const std::array<float, kHistory>& v) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %.2f ms", label,
                      static_cast<double>(v[static_cast<size_t>(last)]));
        // Starting at m_at plots the samples oldest to newest.
        ImGui::PlotLines(text, v.data(), kHistory, m_at, nullptr, 0.0f, 20.0f, ImVec2(0, 40));
    };
    graph("game", m_game);
    graph("physics", m_physics);
    graph("drawing", m_drawing);
    ImGui::Text("overlay %.3f ms", m_costMs);
    for (const Section& s : m_sections) {
        if (!ImGui::CollapsingHeader(s.title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        m_lines.clear();
        // Runs only for an expanded section, once per drawn frame, into a shared buffer cleared
        // first.
        if (s.fill) s.fill(m_lines);
        for (const std::string& l : m_lines)
            ImGui::TextUnformatted(l.c_str());
    }
    if (m_chapters > 0 && m_pick &&
        ImGui::CollapsingHeader("Chapter", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (int c = 0; c < m_chapters; ++c) {
            if (c > 0) ImGui::SameLine();
            char label[16];
            std::snprintf(label, sizeof label, "%d", c);
            // The picker is called in the middle of building the ImGui frame, with numbers
            // starting at 0.
            if (ImGui::Button(label)) m_pick(c);
        }
    }
    if (!m_problems.empty() && ImGui::CollapsingHeader("Problems", ImGuiTreeNodeFlags_DefaultOpen))
        for (const std::string& p : m_problems)
            ImGui::TextWrapped("%s", p.c_str());
    ImGui::End();
}

void DevOverlay::afterDraw() {
    if (!m_ready) return;
    // Comes before the early return so that the cards and m_adCovers stay current even when
    // nothing is drawn.
    gatherAds();
    if (!m_open && m_cards.empty()) return;
    const double began = nowMs();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    drawCards();
    if (m_open) drawWindow();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Shown by the next drawn window, as this frame's text is already built. Gathering the ads is
    // not included.
    m_costMs = nowMs() - began;
}

} // namespace tether::render
