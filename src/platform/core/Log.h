#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tether {

enum class LogLevel { Info, Warning, Error };
const char* logLevelName(LogLevel level);

/// Receives every debug-log line. The scenario runner's trace, the window's
/// console and tests plug in their own.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view message) = 0;
};

/// The engine's debug log: plain one-line messages with a level.
class Log {
  public:
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    static void write(LogLevel level, std::string_view message);

    static void addSink(LogSink* sink);
    static void removeSink(LogSink* sink);
    /// With no sink attached, lines go to standard error (on by default).
    static void setStderrFallback(bool on);
};

/// Collects log lines; handy in tests.
class LogCapture : public LogSink {
  public:
    LogCapture() { Log::addSink(this); }
    ~LogCapture() override { Log::removeSink(this); }
    void write(LogLevel level, std::string_view message) override {
        lines.push_back({level, std::string(message)});
    }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

} // namespace tether
