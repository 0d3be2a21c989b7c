#pragma once
#include <string>
#include <string_view>

namespace tether {

/// Observer of everything a run makes visible: store writes, scene loads,
/// audio, ad SDK traffic. The scenario runner turns each event into one JSON
/// line; the window ignores them. Events are JSON object members without the
/// braces, e.g. `"pref":"chapter","value":3`.
class TraceSink {
  public:
    virtual ~TraceSink() = default;
    virtual void event(std::string_view members) = 0;
};

class Trace {
  public:
    static void setSink(TraceSink* sink);
    static bool enabled();
    static void event(std::string_view members);
};

/// A JSON string literal (with quotes) for `text`.
std::string jsonQuote(std::string_view text);

} // namespace tether
