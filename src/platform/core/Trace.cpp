/*
 * Passes run events to a single optional sink and escapes text for them. Without a sink, events
 * are dropped.
 */
#include "platform/core/Trace.h"

#include <cstdio>

namespace tether {

namespace {
TraceSink* g_sink = nullptr;
}

void Trace::setSink(TraceSink* sink) {
    // The pointer is not owned: the sink must outlive its use here or be replaced with null first.
    g_sink = sink;
}
bool Trace::enabled() {
    return g_sink != nullptr;
}
void Trace::event(std::string_view members) {
    if (g_sink) g_sink->event(members);
}

std::string jsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // As unsigned values, UTF-8 bytes from 0x80 up pass through unchanged; negative chars would
    // fall into the control-character branch.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

} // namespace tether
