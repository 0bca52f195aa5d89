// RichText: the markup kept in text strings — <b>, <i>, <color=#RRGGBB[AA]|name>, <size=N|N%> and
// their closing tags — parsed into styled runs. A tag that is not one of these, or is malformed,
// is ordinary text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math/Color.h"

namespace Engine {

struct TextRun {
    std::string text;                // UTF-8, no tags
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;      // none: the text's own colour
    float sizeScale = 1.0f;          // multiple of the text's font size (from <size=N%>)
    std::optional<float> size;       // absolute font size in layout units (from <size=N>)
};

class RichText {
public:
    // With rich false the whole string is one plain run.
    [[nodiscard]] static std::vector<TextRun> Parse(std::string_view text, bool rich = true);
    // The text as shown: tags removed.
    [[nodiscard]] static std::string Strip(std::string_view text);
    // Letters shown (UTF-8 code points, tags excluded).
    [[nodiscard]] static int VisibleLength(std::string_view text, bool rich = true);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow,
    // orange, purple, grey/gray, cyan, magenta).
    [[nodiscard]] static std::optional<Color> ParseColor(std::string_view value);
    [[nodiscard]] static int CodePoints(std::string_view utf8);
    // Byte length of the first `count` code points of utf8.
    [[nodiscard]] static std::size_t BytesOfCodePoints(std::string_view utf8, int count);
};

} // namespace Engine
