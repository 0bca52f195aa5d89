// Graphics of user interfaces.
#include "Engine/UI/Graphic.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

// Gives each graphic a RectTransform, on Awake or when first asked for, and finds the root canvas
// through it; DrawColor combines colour, tint and group alpha.
void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    return *rt;
}

Canvas* Graphic::canvas() const { return rectTransform().rootCanvas(); }

// Alphas of 0.8, 0.5 (tint) and 0.5 (groups) give 0.2.
Color Graphic::DrawColor(float alpha) const {
    return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a * alpha};
}

} // namespace Engine
