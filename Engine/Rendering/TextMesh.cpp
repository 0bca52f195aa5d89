// World text labels.
#include "Engine/Rendering/TextMesh.h"

#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/Shapes.h"

namespace Engine {

// Wraps the label in a text block on the object's plane or facing the camera; no box is set and
// wrapping is off, so lines break at newlines alone.
void TextMesh::Draw(DrawList& list, const DrawContext& context) const {
    if (text.empty()) return;
    PlaneFrame f = PlaneFrame::Of(transform(), context, billboard);
    TextBlock block;
    block.text = text;
    block.richText = richText;
    block.fontSize = characterSize;
    block.color = color;
    block.alignment = anchor;
    block.wrap = false;
    list.AddText(std::move(block), f.origin, f.axisX, f.axisY);
}

} // namespace Engine
