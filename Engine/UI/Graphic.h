// Graphic: the base of what a user interface draws (images, texts): a colour, whether it catches
// pointer events, and the tint that selectables lay over it.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"

namespace Engine {

class Canvas;
class DrawList;
class RectTransform;
struct DrawContext;

class Graphic : public Component {
public:
    Color color = Color::white();
    // Pointer events stop at this graphic (and go to its handlers and their ancestors').
    bool raycastTarget = true;

    // Set by the transitions of selectables (button states); multiplies the colour.
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    RectTransform& rectTransform() const;
    // The canvas at the top of this graphic's user interface, or null (then it is not drawn).
    [[nodiscard]] Canvas* canvas() const;

    // Adds the geometry, in its canvas's space; `alpha` is the alpha of the groups above.
    virtual void Populate(DrawList& list, const DrawContext& context, float alpha) const = 0;

protected:
    // colour × tint, alpha × groups' alpha.
    [[nodiscard]] Color DrawColor(float alpha) const;
    void Awake() override;

private:
    Color _tint = Color::white();
};

} // namespace Engine
