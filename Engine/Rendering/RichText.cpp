// Rich-text markup parsing.
#include "Engine/Rendering/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Engine {
namespace {

// Turns marked-up UTF-8 text into styled runs and measures text in code points. Parse walks the
// bytes once: at a '<' it hands the inside of the tag to ApplyTag, which changes a State of open
// tags, and RunOf turns that State into the style of the run being gathered. Strip and
// VisibleLength go through Parse, so they agree with it on what is a tag. CodePoints and
// BytesOfCodePoints take plain text and count a tag's letters like others.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Accepts only a number that fills the whole of v: "12" gives 12, while "12px" and an empty value
// give nothing.
std::optional<float> ParseNumber(std::string_view v) {
    float value = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (error != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return value;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The tags open at one point of the text. Colours and sizes are stacks, so a closing tag brings
// back the enclosing value; for bold and italic a depth is enough.
struct State {
    bool bold = false;
    bool italic = false;
    std::vector<Color> colors;
    std::vector<std::pair<float, std::optional<float>>> sizes; // (scale, absolute)
    int boldDepth = 0;
    int italicDepth = 0;
};

// Applies a tag to the state; false when it is not a tag we know (then it is text).
bool ApplyTag(std::string_view tag, State& s) {
    std::string name = Lower(tag.substr(0, tag.find('=')));
    std::string_view value = tag.find('=') == std::string_view::npos ? std::string_view{} : Unquote(tag.substr(tag.find('=') + 1));
    if (name == "b" && value.empty()) return ++s.boldDepth, true;
    // A closing tag with nothing open is still taken as a tag, and the depth stops at 0 so that a
    // later opening tag works.
    if (name == "/b") return s.boldDepth = std::max(0, s.boldDepth - 1), true;
    if (name == "i" && value.empty()) return ++s.italicDepth, true;
    if (name == "/i") return s.italicDepth = std::max(0, s.italicDepth - 1), true;
    if (name == "color") {
        std::optional<Color> c = RichText::ParseColor(value);
        if (!c) return false;
        s.colors.push_back(*c);
        return true;
    }
    if (name == "/color") {
        if (!s.colors.empty()) s.colors.pop_back();
        return true;
    }
    if (name == "size") {
        // "size=50%" stores (0.5, none) and "size=20" stores (1, 20).
        bool percent = !value.empty() && value.back() == '%';
        std::optional<float> n = ParseNumber(percent ? value.substr(0, value.size() - 1) : value);
        if (!n || *n < 0) return false;
        if (percent) s.sizes.emplace_back(*n / 100.0f, std::nullopt);
        else s.sizes.emplace_back(1.0f, *n);
        return true;
    }
    if (name == "/size") {
        if (!s.sizes.empty()) s.sizes.pop_back();
        return true;
    }
    return false;
}

// Only the innermost colour and size count: 50% inside 50% gives a scale of 0.5, not 0.25.
TextRun RunOf(const State& s) {
    TextRun run;
    run.bold = s.boldDepth > 0;
    run.italic = s.italicDepth > 0;
    if (!s.colors.empty()) run.color = s.colors.back();
    if (!s.sizes.empty()) {
        run.sizeScale = s.sizes.back().first;
        run.size = s.sizes.back().second;
    }
    return run;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.color == b.color && a.sizeScale == b.sizeScale && a.size == b.size;
}

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, bool rich) {
    std::vector<TextRun> runs;
    if (!rich) {
        if (!text.empty()) {
            runs.emplace_back();
            runs.back().text = std::string(text);
        }
        return runs;
    }
    State state;
    TextRun current = RunOf(state);
    // Closes the current run. Text in the style of the last run is joined to it, so "a", an empty
    // bold pair and "b" come out as one run "ab".
    auto flush = [&] {
        if (!current.text.empty()) {
            if (!runs.empty() && SameStyle(runs.back(), current)) runs.back().text += current.text;
            else runs.push_back(current);
        }
        current = RunOf(state);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            std::size_t nextOpen = text.find('<', i + 1);
            // A '<' followed by another '<' before the next '>' is text, so a lone less-than sign
            // does not swallow a real tag after it.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                State trial = state;
                if (ApplyTag(text.substr(i + 1, close - i - 1), trial)) {
                    flush();
                    state = trial;
                    // flush rebuilt current from the old state, so the new style has to be set
                    // again here.
                    current = RunOf(state);
                    i = close + 1;
                    continue;
                }
            }
        }
        // A '<' that opens no known tag lands here too; only that byte is taken, and the scan goes
        // on inside the would-be tag.
        current.text += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& run : Parse(text, true)) out += run.text;
    return out;
}

int RichText::VisibleLength(std::string_view text, bool rich) {
    int n = 0;
    for (const TextRun& run : Parse(text, rich)) n += CodePoints(run.text);
    return n;
}

int RichText::CodePoints(std::string_view utf8) {
    int n = 0;
    for (char c : utf8)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

// Stops at the lead byte of the code point after the last one wanted, so no code point is cut: for
// "aéb" with é in two bytes, a count of 2 gives 3. A count beyond the end gives the full size.
std::size_t RichText::BytesOfCodePoints(std::string_view utf8, int count) {
    if (count <= 0) return 0;
    int seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(utf8[i]))) {
            if (seen == count) return i;
            ++seen;
        }
    }
    return utf8.size();
}

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // Checked before the digits are used, so the helpers below never multiply the -1 of a bad
        // one.
        for (char c : hex)
            if (Hex(c) < 0) return std::nullopt;
        auto byte = [&](std::size_t at) { return static_cast<uint8_t>(Hex(hex[at]) * 16 + Hex(hex[at + 1])); };
        if (hex.size() == 3) {
            // Doubles the digit: 8 becomes 0x88, which is 8 * 17 = 136.
            auto nibble = [&](std::size_t at) { return static_cast<uint8_t>(Hex(hex[at]) * 17); };
            return Color::FromBytes(nibble(0), nibble(1), nibble(2));
        }
        if (hex.size() == 6) return Color::FromBytes(byte(0), byte(2), byte(4));
        if (hex.size() == 8) return Color::FromBytes(byte(0), byte(2), byte(4), byte(6));
        return std::nullopt;
    }
    std::string name = Lower(value);
    if (name == "red") return Color::red();
    if (name == "green") return Color::green();
    if (name == "blue") return Color::blue();
    if (name == "white") return Color::white();
    if (name == "black") return Color::black();
    if (name == "yellow") return Color::yellow();
    if (name == "orange") return Color::FromBytes(255, 165, 0);
    if (name == "purple") return Color::FromBytes(160, 32, 240);
    if (name == "grey" || name == "gray") return Color::gray();
    if (name == "cyan") return Color(0, 1, 1);
    if (name == "magenta") return Color(1, 0, 1);
    return std::nullopt;
}

} // namespace Engine
