// Log lines to stderr or to the installed sink.
#include "Engine/Debug/Log.h"

#include <cstdio>

namespace Engine {
namespace {

// Routes log lines per thread: Write hands a message to the calling thread's sink, or prints it to
// stderr when none is set. SetSink swaps that sink, and LogCapture uses it to collect lines
// between its construction and destruction.
Debug::LogSink& Sink() {
    thread_local Debug::LogSink sink;
    return sink;
}

} // namespace

namespace Debug {

void Write(LogLevel level, std::string_view message) {
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : (level == LogLevel::Warning ? "warning: " : "");
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }

LogSink SetSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

} // namespace Debug

LogCapture::LogCapture() {
    _previous = Debug::SetSink([this](LogLevel level, std::string_view text) { _lines.push_back({level, std::string(text)}); });
}

// Captures must end in reverse order of creation, on the thread that created them, or the wrong
// sink is put back.
LogCapture::~LogCapture() { Debug::SetSink(std::move(_previous)); }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const Line& line : _lines) n += line.text == text ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const Line& line : _lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace Engine
