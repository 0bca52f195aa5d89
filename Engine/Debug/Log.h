// The engine's log: plain text lines to stderr, or to a sink that tests install. Each thread has
// its own sink, so a runtime stepping on one thread logs where that thread says.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

namespace Debug {

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Write(LogLevel level, std::string_view message);

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces where the calling thread's lines go; returns its previous sink (empty means stderr).
LogSink SetSink(LogSink sink);

} // namespace Debug

// Collects every line logged on its thread during its lifetime instead of printing it.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return _lines; }
    // Number of lines whose text equals `text` exactly.
    int Count(std::string_view text) const;
    // True if any line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    Debug::LogSink _previous;
};

} // namespace Engine
