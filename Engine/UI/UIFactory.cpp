// Building user-interface objects.
#include "Engine/UI/UIFactory.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectMask2D.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"

namespace Engine {

// Builds interface objects in layers: a rectangle builder makes the game object, the image and
// text builders put a graphic on such a rectangle, and the controls combine these into short
// hierarchies. Controls keep handles to their parts, and the caller gets a reference to the main
// component of the outermost object. Children are created back to front, since later ones lie on
// top. The rounded sprite is made on the first request and shared from then on.
SpriteRef UIFactory::RoundedSprite() {
    static const SpriteRef sprite = Sprite::RoundedRect(64, 64, 16.0f);
    return sprite;
}

Canvas& UIFactory::CreateCanvas(const std::string& name, int sortingOrder, Vector2 referenceResolution) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<RectTransform>();
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.referenceResolution = referenceResolution;
    return canvas;
}

RectTransform& UIFactory::CreateRect(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                                     Vector2 anchor) {
    GameObject& go = GameObject::Create(name, &parent);
    RectTransform& rt = go.AddComponent<RectTransform>();
    // With both anchors on one point, the size delta is the full size, whatever the parent's size.
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(anchoredPosition);
    return rt;
}

RectTransform& UIFactory::CreateStretched(const std::string& name, Transform& parent, float inset) {
    GameObject& go = GameObject::Create(name, &parent);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    // The anchors span the parent, so the size delta adds to the parent's size: an inset of 8
    // gives -16 on each axis, 8 at either edge.
    rt.SetSizeDelta({-2.0f * inset, -2.0f * inset});
    rt.SetAnchoredPosition({0, 0});
    return rt;
}

Image& UIFactory::CreateImage(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                              Color color, SpriteRef sprite, Vector2 anchor) {
    RectTransform& rt = CreateRect(name, parent, anchoredPosition, size, anchor);
    Image& image = rt.gameObject().AddComponent<Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    // The parameter has been moved from, so the test reads the stored sprite. Slicing keeps the
    // corners of a bordered sprite undistorted; a null sprite leaves the type at its default.
    if (image.sprite && image.sprite->border().width > 0) image.type = ImageType::Sliced;
    return image;
}

Text& UIFactory::CreateText(const std::string& name, Transform& parent, const std::string& text, Vector2 anchoredPosition,
                            Vector2 size, float fontSize, Color color, TextAnchor alignment, Vector2 anchor) {
    RectTransform& rt = CreateRect(name, parent, anchoredPosition, size, anchor);
    Text& label = rt.gameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    return label;
}

Button& UIFactory::CreateButton(const std::string& name, Transform& parent, const std::string& label,
                                Vector2 anchoredPosition, Vector2 size, Color background, Vector2 anchor) {
    Image& image = CreateImage(name, parent, anchoredPosition, size, background, RoundedSprite(), anchor);
    Button& button = image.gameObject().AddComponent<Button>();
    button.targetGraphic = Handle<Graphic>(&image);
    RectTransform& labelRect = CreateStretched("Text", image.transform(), 8.0f);
    Text& text = labelRect.gameObject().AddComponent<Text>();
    text.text = label;
    // The font follows the button's height: 100 units high gives a font size of 45.
    text.fontSize = size.y * 0.45f;
    text.alignment = TextAnchor::MiddleCenter;
    // The label comes after the image in the hierarchy, so as a raycast target it would be the
    // topmost hit in place of the button's own object.
    text.raycastTarget = false;
    return button;
}

Slider& UIFactory::CreateSlider(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                                float minValue, float maxValue, float value, Vector2 anchor) {
    RectTransform& rt = CreateRect(name, parent, anchoredPosition, size, anchor);
    GameObject& go = rt.gameObject();
    Image& background = CreateImage("Background", rt.transform(), {}, {}, Color::FromBytes(60, 60, 60), RoundedSprite());
    // Zero size between these anchors fills exactly the middle half of the height: a slider 40
    // units high gets a track 20 high.
    background.rectTransform().SetAnchors({0, 0.25f}, {1, 0.75f});
    RectTransform& fillArea = CreateStretched("Fill Area", rt.transform());
    fillArea.SetAnchors({0, 0.25f}, {1, 0.75f});
    Image& fill = CreateImage("Fill", fillArea.transform(), {}, {}, Color::FromBytes(76, 175, 80), RoundedSprite());
    // Both anchors sit on the left edge, so the fill starts with no width; the slider receives
    // this rectangle through fillRect below.
    fill.rectTransform().SetAnchors({0, 0}, {0, 1});
    fill.raycastTarget = false;
    RectTransform& handleArea = CreateStretched("Handle Slide Area", rt.transform());
    // The width equals the slider's height, and the anchors below stretch the handle vertically,
    // so it is square: 40 by 40 on a slider 40 high.
    Image& handle = CreateImage("Handle", handleArea.transform(), {}, {size.y, 0}, Color::white(), RoundedSprite());
    handle.rectTransform().SetAnchors({0, 0}, {0, 1});
    Slider& slider = go.AddComponent<Slider>();
    slider.targetGraphic = Handle<Graphic>(&handle);
    slider.fillRect = Handle<RectTransform>(&fill.rectTransform());
    slider.handleRect = Handle<RectTransform>(&handle.rectTransform());
    slider.SetMinValue(minValue);
    slider.SetMaxValue(maxValue);
    // The value comes last, when the limits and both rectangles are already in place.
    slider.SetValueWithoutNotify(value);
    return slider;
}

Toggle& UIFactory::CreateToggle(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                                bool isOn, Vector2 anchor) {
    Image& box = CreateImage(name, parent, anchoredPosition, size, Color::white(), RoundedSprite(), anchor);
    Toggle& toggle = box.gameObject().AddComponent<Toggle>();
    toggle.targetGraphic = Handle<Graphic>(&box);
    // The inset is a fifth of the width on both axes: a box of 50 by 50 gets a 30 by 30 mark.
    RectTransform& markRect = CreateStretched("Checkmark", box.transform(), size.x * 0.2f);
    Image& mark = markRect.gameObject().AddComponent<Image>();
    mark.color = Color::FromBytes(76, 175, 80);
    mark.raycastTarget = false;
    toggle.graphic = Handle<Graphic>(&mark);
    toggle.SetIsOnWithoutNotify(isOn);
    return toggle;
}

ScrollRect& UIFactory::CreateScrollView(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                                        Vector2 contentSize, Vector2 anchor) {
    Image& background = CreateImage(name, parent, anchoredPosition, size, Color(0, 0, 0, 0.25f), nullptr, anchor);
    GameObject& go = background.gameObject();
    go.AddComponent<RectMask2D>();
    RectTransform& content = CreateRect("Content", go.transform(), {}, contentSize, {0, 1});
    content.SetPivot({0, 1});
    // With anchor and pivot both at the top-left and a zero position, the content's top-left
    // corner meets the viewport's. A centred pivot would leave half of the content to the left of
    // and above that corner.
    content.SetAnchoredPosition({0, 0});
    ScrollRect& scroll = go.AddComponent<ScrollRect>();
    scroll.content = Handle<RectTransform>(&content);
    return scroll;
}

} // namespace Engine
