/*
 * Turns ad requests into queued reports, so handlers never run inside the call that caused them.
 * Requests pass through schedule into the pending list; frameStart advances the clock, takes out
 * what is due and gives it to deliver, which updates the ready, showing and view state through
 * apply, writes the trace and then calls the handlers. A full-screen ad is loaded, becomes ready
 * and is used up by a show, while banner and mrec views are created and can then be shown and
 * hidden repeatedly.
 */
#include "platform/adsdk/AdSimulator.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace tether {

namespace {
// Everything but the banner and mrec formats counts as full-screen, so a new view format must be
// named here or load and show would accept it.
bool isFullScreen(AdFormat f) {
    return f != AdFormat::Banner && f != AdFormat::MRec;
}
bool isRewarded(AdFormat f) {
    return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}

void requireFullScreen(AdFormat f, const char* what) {
    if (!isFullScreen(f))
        throw std::invalid_argument(std::string("ad SDK: ") + what +
                                    " needs a full-screen format, not " + adFormatName(f));
}

void requireView(AdFormat f, const char* what) {
    if (isFullScreen(f))
        throw std::invalid_argument(std::string("ad SDK: ") + what +
                                    " needs the banner or the mrec format, not " + adFormatName(f));
}

std::string formatAndUnit(AdFormat f, std::string_view unit) {
    return std::string(",\"format\":\"") + adFormatName(f) + "\",\"unit\":" + jsonQuote(unit);
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

AdSimulator& AdSimulator::current() {
    return Engine::current().service<AdSimulator>();
}

// The pointer leads into m_views, so a createView that adds a view can leave it dangling; look the
// view up again rather than keeping it.
const AdSimulator::ViewState* AdSimulator::view(AdFormat format, std::string_view adUnitId) const {
    for (const ViewState& v : m_views)
        if (v.format == format && v.adUnitId == adUnitId) return &v;
    return nullptr;
}

AdSimulator::ViewState* AdSimulator::findView(AdFormat format, std::string_view adUnitId) {
    return const_cast<ViewState*>(std::as_const(*this).view(format, adUnitId));
}

int AdSimulator::showing(AdFormat format) const {
    return static_cast<int>(std::count_if(m_showing.begin(), m_showing.end(),
                                          [&](const ShowingAd& s) { return s.format == format; }));
}

bool AdSimulator::click(AdFormat format) {
    if (isFullScreen(format)) {
        // An ad enters m_showing when its displayed report is delivered, not at the call to show,
        // so a click in the same frame as the show does not find it yet.
        for (const ShowingAd& s : m_showing)
            if (s.format == format) {
                schedule(format, AdReport::Clicked, s.adUnitId, 0);
                return true;
            }
        return false;
    }
    for (const ViewState& v : m_views)
        if (v.format == format && v.shown) {
            schedule(format, AdReport::Clicked, v.adUnitId, 0);
            return true;
        }
    return false;
}

void AdSimulator::setSdkKey(std::string_view key) {
    // The key itself is neither kept nor shown: only whether one was given.
    m_keySet = !key.empty();
    Trace::event("\"sdk\":\"setKey\",\"key\":\"********\"");
}

void AdSimulator::initialize() {
    Trace::event("\"sdk\":\"initialize\"");
    Pending p;
    p.seq = ++m_seq;
    // Due by frame count alone, since dueTime stays 0: with initFrames 3, a request in frame 10 is
    // answered in frame 13. The lower limit of 1 keeps a setting of 0 from making it due in the
    // requesting frame.
    p.dueFrame = m_engine.frameCount() + std::max(1, m_settings.initFrames);
    p.initialization = true;
    m_pending.push_back(std::move(p));
}

void AdSimulator::onInitialized(Ref<Object> owner, SdkInitializedHandler handler) {
    Trace::event("\"sdk\":\"subscribe\",\"report\":\"initialized\"");
    // wasSet is recorded now because an empty owner reference could not later tell a handler
    // subscribed without an owner from one whose owner is gone. The subscription outlasts the
    // report, so a second initialize calls it again.
    m_initSubscriptions.push_back({owner, owner.wasSet(), std::move(handler)});
}

// Matching handlers run in the order they subscribed. The ad unit is no part of the match, so a
// handler hears of every unit of its format.
void AdSimulator::subscribe(AdFormat format, AdReport report, Ref<Object> owner,
                            AdReportHandler handler) {
    Trace::event(std::string("\"sdk\":\"subscribe\",\"format\":\"") + adFormatName(format) +
                 "\",\"report\":\"" + adReportName(report) + "\"");
    m_subscriptions.push_back({format, report, owner, owner.wasSet(), std::move(handler)});
}

void AdSimulator::load(AdFormat format, std::string_view adUnitId) {
    requireFullScreen(format, "load");
    Trace::event("\"sdk\":\"load\"" + formatAndUnit(format, adUnitId));
    // The outcome is fixed when the load starts: later settings changes do
    // not touch loads already under way.
    AdFormatSettings& s = m_settings.of(format);
    // A load uses up one failLoads count even when fill is off. With fill on and failLoads 2, the
    // next two loads of this format fail, whatever their units, and the third succeeds.
    bool fail = !s.fill || s.failLoads > 0;
    if (s.failLoads > 0) --s.failLoads;
    schedule(format, fail ? AdReport::LoadFailed : AdReport::Loaded, adUnitId, s.latency,
             fail ? s.errorCode : 0);
}

bool AdSimulator::isReady(AdFormat format, std::string_view adUnitId) {
    requireFullScreen(format, "ready");
    bool ready = std::any_of(m_ready.begin(), m_ready.end(), [&](const ReadyAd& r) {
        return r.format == format && r.adUnitId == adUnitId;
    });
    Trace::event("\"sdk\":\"ready\"" + formatAndUnit(format, adUnitId) +
                 ",\"ready\":" + (ready ? "true" : "false"));
    return ready;
}

// Adding is skipped when the unit is already there, so two loads before a show leave one ready ad
// and a single show uses it up.
void AdSimulator::setReady(AdFormat format, std::string_view adUnitId, bool ready) {
    auto it = std::find_if(m_ready.begin(), m_ready.end(), [&](const ReadyAd& r) {
        return r.format == format && r.adUnitId == adUnitId;
    });
    if (ready && it == m_ready.end()) m_ready.push_back({format, std::string(adUnitId)});
    if (!ready && it != m_ready.end()) m_ready.erase(it);
}

void AdSimulator::show(AdFormat format, std::string_view adUnitId) {
    requireFullScreen(format, "show");
    Trace::event("\"sdk\":\"show\"" + formatAndUnit(format, adUnitId));
    bool ready = std::any_of(m_ready.begin(), m_ready.end(), [&](const ReadyAd& r) {
        return r.format == format && r.adUnitId == adUnitId;
    });
    if (!ready) {
        schedule(format, AdReport::DisplayFailed, adUnitId, 0, AdErrorCode::FullscreenAdNotReady);
        return;
    }
    // A shown ad is used up, whether or not it manages to display.
    setReady(format, adUnitId, false);
    const AdFormatSettings& s = m_settings.of(format);
    if (s.displayErrorCode != 0) {
        schedule(format, AdReport::DisplayFailed, adUnitId, 0, s.displayErrorCode);
        return;
    }
    // Reports due in the same frame are delivered in the order queued, so the order of these calls
    // matters. With the clock at 12 and showDuration 5, displayed and revenue come in the next
    // frame, while reward and hidden both fall due at 17, the reward first.
    schedule(format, AdReport::Displayed, adUnitId, 0);
    schedule(format, AdReport::RevenuePaid, adUnitId, 0);
    if (isRewarded(format) && s.grantReward)
        schedule(format, AdReport::RewardReceived, adUnitId, s.showDuration);
    schedule(format, AdReport::Hidden, adUnitId, s.showDuration);
}

void AdSimulator::createView(AdFormat format, std::string_view adUnitId, AdViewPosition position) {
    requireView(format, "createView");
    Trace::event("\"sdk\":\"createView\"" + formatAndUnit(format, adUnitId) + ",\"position\":\"" +
                 adViewPositionName(position) + "\"");
    // A second call for the same unit reuses the entry: position, background and load state start
    // over, while shown stays as it was. A view already shown therefore earns revenue again once
    // the new load arrives.
    ViewState* v = findView(format, adUnitId);
    if (!v) {
        m_views.push_back({});
        v = &m_views.back();
        v->format = format;
        v->adUnitId = adUnitId;
    }
    v->position = position;
    v->hasBackground = false;
    v->background = Color{0, 0, 0, 0};
    v->loaded = false;
    v->revenuePaid = false;
    ++v->creations;
    AdFormatSettings& s = m_settings.of(format);
    bool fail = !s.fill || s.failLoads > 0;
    if (s.failLoads > 0) --s.failLoads;
    schedule(format, fail ? AdReport::LoadFailed : AdReport::Loaded, adUnitId, s.latency,
             fail ? s.errorCode : 0);
}

void AdSimulator::setBannerBackgroundColor(std::string_view adUnitId, Color c) {
    Trace::event("\"sdk\":\"setBackground\"" + formatAndUnit(AdFormat::Banner, adUnitId) +
                 ",\"color\":[" + number(c.r) + "," + number(c.g) + "," + number(c.b) + "," +
                 number(c.a) + "]");
    // Without a view the call is only traced, and createView clears the colour, so it has to be
    // set after the view is created.
    if (ViewState* v = findView(AdFormat::Banner, adUnitId)) {
        v->hasBackground = true;
        v->background = c;
    }
}

void AdSimulator::setViewShown(AdFormat format, std::string_view adUnitId, bool shown) {
    requireView(format, shown ? "showView" : "hideView");
    Trace::event(std::string("\"sdk\":\"") + (shown ? "showView" : "hideView") + "\"" +
                 formatAndUnit(format, adUnitId));
    ViewState* v = findView(format, adUnitId);
    if (!v) return;
    v->shown = shown;
    // Revenue is paid once per load, when the view is both shown and loaded. This covers showing
    // after the load; apply covers a load that arrives while the view is already shown. Hiding and
    // showing again pays nothing more.
    if (shown && v->loaded && !v->revenuePaid) {
        v->revenuePaid = true;
        schedule(format, AdReport::RevenuePaid, adUnitId, 0);
    }
}

// Copies the ad info, error and reward into the report now, so settings changed before delivery do
// not alter it. A delay of 0 still waits for the next frame.
void AdSimulator::schedule(AdFormat format, AdReport report, std::string_view adUnitId,
                           double delay, int errorCode) {
    Pending p;
    p.seq = ++m_seq;
    p.dueFrame = m_engine.frameCount() + 1;
    p.dueTime = m_clock + delay;
    p.data.format = format;
    p.data.report = report;
    p.data.adUnitId = adUnitId;
    p.data.info = infoFor(format, adUnitId);
    if (report == AdReport::LoadFailed || report == AdReport::DisplayFailed)
        p.data.error = AdError{errorCode, adErrorCodeName(errorCode)};
    if (report == AdReport::RewardReceived) p.data.reward = m_settings.of(format).reward;
    m_pending.push_back(std::move(p));
}

AdInfo AdSimulator::infoFor(AdFormat format, std::string_view adUnitId) const {
    return AdInfo{std::string(adUnitId), format, "Simulator", m_settings.of(format).revenue};
}

void AdSimulator::frameStart() {
    m_clock += m_engine.unscaledDeltaTime();
    const int64_t frame = m_engine.frameCount();
    // Take out what is due first: handlers may request more, which comes due
    // on a later frame at the earliest.
    m_due.clear();
    size_t kept = 0;
    // Compacts in place: entries that stay slide down in their old order, and due ones leave in
    // that order too. An entry that need not move is left alone, as moving it onto itself could
    // lose its contents.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        Pending& p = m_pending[i];
        // The frame check keeps a zero delay out of the requesting frame; the time check holds
        // back longer ones. kEpsilon absorbs rounding in the summed clock, so a 0.5 second latency
        // at 0.1 second frames takes five frames rather than slipping to a sixth.
        if (p.dueFrame <= frame && m_clock + Time::kEpsilon >= p.dueTime)
            m_due.push_back(std::move(p));
        else if (kept != i)
            m_pending[kept++] = std::move(p);
        else
            ++kept;
    }
    m_pending.resize(kept);
    for (Pending& p : m_due)
        deliver(p);
    m_due.clear();
}

// Runs before the trace and the handlers, so a handler for a loaded full-screen ad already finds
// isReady true. A successful load is what makes a unit ready; a failed one changes nothing here.
void AdSimulator::apply(const AdReportData& r) {
    ViewState* v = isFullScreen(r.format) ? nullptr : findView(r.format, r.adUnitId);
    switch (r.report) {
    case AdReport::Loaded:
        if (isFullScreen(r.format)) setReady(r.format, r.adUnitId, true);
        if (v) {
            v->loaded = true;
            if (v->shown && !v->revenuePaid) {
                v->revenuePaid = true;
                schedule(r.format, AdReport::RevenuePaid, r.adUnitId, 0);
            }
        }
        break;
    case AdReport::Displayed:
        m_showing.push_back({r.format, r.adUnitId});
        break;
    case AdReport::Hidden: {
        auto it = std::find_if(m_showing.begin(), m_showing.end(), [&](const ShowingAd& s) {
            return s.format == r.format && s.adUnitId == r.adUnitId;
        });
        if (it != m_showing.end()) m_showing.erase(it);
        break;
    }
    default:
        break;
    }
}

void AdSimulator::traceReport(const AdReportData& r) const {
    std::string e = std::string("\"sdk_report\":\"") + adReportName(r.report) + "\"" +
                    formatAndUnit(r.format, r.adUnitId);
    if (r.report == AdReport::LoadFailed || r.report == AdReport::DisplayFailed)
        e += ",\"code\":" + std::to_string(r.error.code) + ",\"error\":" + jsonQuote(r.error.name);
    if (r.report == AdReport::RewardReceived)
        e += ",\"label\":" + jsonQuote(r.reward.label) +
             ",\"amount\":" + std::to_string(r.reward.amount);
    Trace::event(e);
}

namespace {
template <class F>
void callHandler(const char* what, F&& call) {
    // A handler that throws must not take the frame down with it.
    try {
        call();
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + " in an ad SDK " + what + " handler");
    }
}
} // namespace

void AdSimulator::deliver(Pending& p) {
    if (p.initialization) {
        Trace::event("\"sdk_report\":\"initialized\"");
        SdkConfiguration config{m_keySet, "US"};
        // Handlers subscribed by a handler wait for the next report.
        const size_t count = m_initSubscriptions.size();
        for (size_t i = 0; i < count; ++i) {
            if (m_initSubscriptions[i].owned && !m_initSubscriptions[i].owner.get()) continue;
            // Works on a copy: the handler may subscribe others, which can reallocate the vector
            // and destroy the stored function while it runs.
            SdkInitializedHandler h = m_initSubscriptions[i].handler;
            callHandler("initialized", [&] { h(config); });
        }
        std::erase_if(m_initSubscriptions,
                      [](const InitSubscription& s) { return s.owned && !s.owner.get(); });
        return;
    }
    apply(p.data);
    traceReport(p.data);
    const size_t count = m_subscriptions.size();
    for (size_t i = 0; i < count; ++i) {
        const Subscription& s = m_subscriptions[i];
        if (s.format != p.data.format || s.report != p.data.report) continue;
        if (s.owned && !s.owner.get()) continue;
        AdReportHandler h = s.handler;
        callHandler(adReportName(p.data.report), [&] { h(p.data); });
    }
    // Pruned only after the loop, so indices below count stay valid while handlers run.
    // Subscriptions made without an owner are kept.
    std::erase_if(m_subscriptions, [](const Subscription& s) { return s.owned && !s.owner.get(); });
}

std::vector<AdSimulator::OnScreen> AdSimulator::onScreen() const {
    std::vector<OnScreen> out;
    for (const ShowingAd& a : m_showing) {
        OnScreen o;
        o.format = a.format;
        o.adUnitId = a.adUnitId;
        o.reward = m_settings.of(a.format).reward;
        for (const Pending& p : m_pending)
            if (p.data.report == AdReport::Hidden && p.data.format == a.format &&
                p.data.adUnitId == a.adUnitId)
                o.hiddenIn = std::max(0.0, p.dueTime - m_clock);
        out.push_back(std::move(o));
    }
    return out;
}

std::vector<std::pair<AdFormat, std::string>> AdSimulator::readyAds() const {
    std::vector<std::pair<AdFormat, std::string>> out;
    for (const ReadyAd& r : m_ready)
        out.emplace_back(r.format, r.adUnitId);
    return out;
}

} // namespace tether
