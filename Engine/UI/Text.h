// Text: a text label of a user interface. Rich-text tags stay in the string as written; the
// drawing reads them (bold, italic, colour, size). The DejaVu Sans font.
#pragma once

#include <string>

#include "Engine/Rendering/TextAnchor.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;           // canvas units per em, > 0
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;                 // break lines at the rectangle's width (else overflow)
    float lineSpacing = 1.0f;         // multiple of the font's line height
    // Letters drawn (tags excluded), -1 for all: the typewriter reveals the text through it,
    // and the layout stays that of the whole text.
    int maxVisibleCharacters = -1;
    // A band round the glyphs (canvas units wide, 0 none), so the text reads over any picture.
    Color outlineColor = Color::black();
    float outlineWidth = 0.0f;

    void SetText(std::string value) { text = std::move(value); }
    // The text as shown, without its tags.
    [[nodiscard]] std::string visibleText() const;

    void Populate(DrawList& list, const DrawContext& context, float alpha) const override;
};

} // namespace Engine
