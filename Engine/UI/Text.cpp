// User-interface text labels.
#include "Engine/UI/Text.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/RichText.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

// Supplies the label's plain text and its drawing. Populate copies the fields into a TextBlock
// sized to the rectangle and hands it to the draw list, with tags left in and the flag telling
// whether to read them.
std::string Text::visibleText() const { return richText ? RichText::Strip(text) : text; }

void Text::Populate(DrawList& list, const DrawContext&, float alpha) const {
    if (text.empty()) return;
    const Transform& t = transform();
    Rect r = rectTransform().rect();
    TextBlock block;
    block.text = text;
    block.richText = richText;
    block.fontSize = fontSize;
    block.color = DrawColor(alpha);
    block.alignment = alignment;
    block.box = r.size();
    block.wrap = wrap;
    block.maxVisibleCharacters = maxVisibleCharacters;
    block.lineSpacing = lineSpacing;
    block.outlineColor = outlineColor;
    block.outlineWidth = outlineWidth;
    // The block starts at the rectangle's lower-left corner; the transformed axes carry the
    // object's rotation and scale.
    list.AddText(std::move(block), t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformVector(Vector3::right()),
                 t.TransformVector(Vector3::up()));
}

} // namespace Engine
