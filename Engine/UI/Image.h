// Image: a sprite (or a plain colour) over its rectangle — stretched, 9-sliced or filled part way
// (health bars, timers).
#pragma once

#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    SpriteRef sprite;                 // null fills the rectangle with the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
    // radial 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;        // radial fills
    bool preserveAspect = false;      // Simple: fit the sprite's shape inside the rectangle

    // 0..1 of the picture shown by a Filled image; values outside are clamped.
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    void Populate(DrawList& list, const DrawContext& context, float alpha) const override;

private:
    float _fillAmount = 1.0f;
};

} // namespace Engine
