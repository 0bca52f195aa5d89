// Unit figures. Each is drawn in world units on a frame of its footprint: x across in
// radii (-1..1 is the footprint's width), y up in heights (0 the feet, 1 the top of the head).
#include "GAME/Scenes/UnitFigures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Engine/Math/Mathf.h"

namespace GAME::Scenes {
namespace {

using Engine::Color;
using Engine::ShapeDrawing;
using Engine::Vector2;
using Units::UnitType;

// Draws units, their ground marks and their health bars as vector shapes. MakeUnitFigure() chooses
// the side's cloth colour and the edge width, then hands over to the function for the unit's type.
// That function lays the body's shapes from back to front through a Pen, which scales them from
// the footprint's frame, and draws the weapon apart from it in a Grip. The result holds both
// drawings and the point of the hand, so the order of the calls decides what covers what.
const Color kInk = Color::FromBytes(24, 26, 34);
const Color kSkin = Color::FromBytes(242, 196, 152);
const Color kSteel = Color::FromBytes(200, 206, 216);
const Color kSteelDark = Color::FromBytes(112, 120, 136);
const Color kWood = Color::FromBytes(140, 92, 50);
const Color kLeather = Color::FromBytes(98, 64, 38);
const Color kGold = Color::FromBytes(246, 198, 52);
const Color kStraw = Color::FromBytes(228, 192, 96);
const Color kTrousers = Color::FromBytes(58, 48, 44);
const Color kWhite = Color::FromBytes(240, 240, 236);

// A factor below 1 darkens and one above 1 lightens; alpha is kept. Nothing is clamped here, so a
// bright channel can pass 1: 0.9 by 1.3 gives 1.17.
Color Shade(Color c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }
Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// A drawing on the footprint's frame: P(u, v) is u radii across and v heights up.
class Pen {
public:
    // Drawn as a picture when small: a figure is a hundred triangles, its picture two.
    Pen(float radius, float height) : _r(radius), _h(height) { _drawing.SetDrawnAsPicture(true); }

    // With a radius of 0.35 and a height of 1.7, P(1, 0.5) is (0.35, 0.85).
    Vector2 P(float u, float v) const { return {u * _r, v * _h}; }
    // Round shapes use R() for both axes; with H() for the second they would stretch with the
    // unit's height.
    float R(float u) const { return u * _r; }
    float H(float v) const { return v * _h; }
    // For shapes without a helper here. The drawing takes world units, so positions and sizes go
    // through P(), R() and H() first.
    ShapeDrawing& d() { return _drawing; }

    void Box(float u0, float v0, float u1, float v1, Color c) { _drawing.Box(P(u0, v0), P(u1, v1), c); }
    void Poly(std::initializer_list<Vector2> uv, Color c) {
        std::vector<Vector2> points;
        for (Vector2 p : uv) points.push_back(P(p.x, p.y));
        _drawing.Polygon(points, c);
    }
    // A round head (or disc) of `radius` radii, with a dark edge so that neighbours part.
    void Disc(float u, float v, float radius, Color c, float edge = 0.0f) {
        // An ellipse takes radii, so the edge is added once. It is in world units and is added
        // after scaling, which gives large and small discs an outline of the same thickness.
        if (edge > 0) _drawing.Ellipse(P(u, v), {R(radius) + edge, R(radius) + edge}, kInk, 12);
        _drawing.Ellipse(P(u, v), {R(radius), R(radius)}, c, 12);
    }
    // The part of a disc above its centre line (a helmet's dome, a hat's crown).
    void Dome(float u, float v, float radius, float squash, Color c) {
        // Seven points in steps of 30 degrees, from the right end over the top to the left end;
        // the polygon closes along the centre line. Squash changes only the height.
        std::vector<Vector2> points;
        for (int i = 0; i <= 6; ++i) {
            const float a = Engine::Mathf::PI * static_cast<float>(i) / 6.0f;
            points.push_back(P(u, v) + Vector2{std::cos(a) * R(radius), std::sin(a) * R(radius) * squash});
        }
        _drawing.Polygon(points, c);
    }
    void Torso(float v, float widthRadii, float heightShare, Color c, float edge) {
        // A capsule takes its full width and height, unlike an ellipse, so the edge counts twice.
        // Centred at 0.4 with a height share of 0.44 it spans 0.18 to 0.62 and so covers the top
        // of legs that end at 0.2.
        _drawing.Capsule(P(0, v), {R(widthRadii) + 2 * edge, H(heightShare) + 2 * edge}, kInk, 10);
        _drawing.Capsule(P(0, v), {R(widthRadii), H(heightShare)}, c, 10);
    }
    // Two boxes from the ground up to `top`, with a gap of 0.16 radii between them.
    void Legs(float top, Color c) {
        Box(-0.5f, 0.0f, -0.08f, top, c);
        Box(0.08f, 0.0f, 0.5f, top, c);
    }
    // The figures place it at a positive u, so they look towards +x.
    void Eye(float u, float v) { _drawing.Ellipse(P(u, v), {R(0.08f), R(0.08f)}, kInk, 6); }

private:
    float _r, _h;
    ShapeDrawing _drawing;
};

// A weapon drawn up from its grip, in world units.
struct Grip {
    // The same setting as the body's drawing, so that weapons become pictures when small too.
    Grip() { drawing.SetDrawnAsPicture(true); }
    ShapeDrawing drawing;
    // Nothing is scaled here: callers multiply lengths by the unit's height themselves, while
    // widths are fixed world units.
    void Line(float x0, float y0, float x1, float y1, float width, Color c) { drawing.Line({x0, y0}, {x1, y1}, width, c); }
};

// The shield comes last on the body, so it covers the torso and belt on the far side.
UnitFigure Swordsman(float r, float h, Color cloth, float edge) {
    Pen pen(r, h);
    pen.Legs(0.2f, kTrousers);
    pen.Torso(0.4f, 1.6f, 0.44f, cloth, edge);
    pen.Box(-0.78f, 0.28f, 0.78f, 0.33f, kLeather);
    pen.Disc(0.08f, 0.77f, 0.56f, kSkin, edge);
    pen.Dome(0.08f, 0.8f, 0.62f, 0.95f, kSteel);
    pen.Box(-0.56f, 0.77f, 0.72f, 0.81f, kSteelDark);
    pen.Box(0.36f, 0.66f, 0.44f, 0.8f, kSteelDark); // nose guard
    pen.Eye(0.5f, 0.72f);
    // A round shield on the far arm: steel rim, the side's colour, a boss.
    pen.d().Ellipse(pen.P(-0.42f, 0.42f), {pen.R(0.58f), pen.R(0.62f)}, kInk, 12);
    pen.d().Ellipse(pen.P(-0.42f, 0.42f), {pen.R(0.5f), pen.R(0.54f)}, kSteel, 12);
    pen.d().Ellipse(pen.P(-0.42f, 0.42f), {pen.R(0.38f), pen.R(0.42f)}, Shade(cloth, 1.15f), 12);
    // The four ellipses share one centre and shrink from ink to boss, so each leaves a ring of the
    // one below.
    pen.d().Ellipse(pen.P(-0.42f, 0.42f), {pen.R(0.12f), pen.R(0.12f)}, kSteel, 10);
    Grip sword;
    // Height of the blade's shoulders above the grip; the point adds 0.06. A height of 1.7 gives
    // 0.85 and a tip at 0.91. A taller unit gets a longer blade, not a wider one.
    const float blade = h * 0.5f;
    sword.Line(0, -0.05f * h, 0, 0.07f * h, 0.06f, kLeather);         // grip
    sword.Line(-0.1f, 0.07f * h, 0.1f, 0.07f * h, 0.05f, kGold);      // guard
    sword.drawing.Polygon({{-0.035f, 0.07f * h}, {0.035f, 0.07f * h}, {0.035f, blade}, {0.0f, blade + 0.06f}, {-0.035f, blade}}, kSteel);
    // The drawings are moved out, so the pen must not draw after this. P() still works, as it
    // needs only the radius and the height.
    return {std::make_shared<ShapeDrawing>(std::move(pen.d())), std::make_shared<ShapeDrawing>(std::move(sword.drawing)), pen.P(0.66f, 0.38f)};
}

UnitFigure Knight(float r, float h, Color cloth, float edge) {
    Pen pen(r, h);
    pen.Legs(0.18f, kSteelDark);
    pen.Torso(0.4f, 1.84f, 0.46f, kSteel, edge);
    pen.Box(-0.42f, 0.16f, 0.42f, 0.6f, cloth); // tabard
    pen.Box(-0.1f, 0.16f, 0.1f, 0.6f, Shade(cloth, 1.3f));
    pen.Disc(-0.72f, 0.58f, 0.3f, kSteelDark);
    pen.Disc(0.72f, 0.58f, 0.3f, kSteelDark);
    // A flat-topped great helm with a slit, and a plume in the side's colour.
    pen.d().Ellipse(pen.P(0.0f, 0.96f), {pen.R(0.36f), pen.H(0.07f)}, cloth, 10);
    // The edge is in world units but Box() takes frame units, hence the division by r across and
    // by h upwards. With r 0.35, h 1.7 and an edge of 0.035 that is 0.1 and about 0.02, the same
    // thickness on all four sides.
    pen.Box(-0.52f - edge / r, 0.62f - edge / h, 0.56f + edge / r, 0.94f + edge / h, kInk);
    pen.Box(-0.52f, 0.62f, 0.56f, 0.94f, kSteel);
    pen.Box(0.0f, 0.76f, 0.56f, 0.81f, kInk);
    pen.Box(0.18f, 0.64f, 0.24f, 0.76f, kSteelDark);
    Grip hammer;
    // The handle ends at 0.6 heights, inside the head that is drawn over it from 0.5 to 0.68.
    hammer.Line(0, -0.14f * h, 0, 0.6f * h, 0.07f, kWood);
    hammer.drawing.Box({-0.17f, 0.5f * h}, {0.17f, 0.68f * h}, kInk);
    hammer.drawing.Box({-0.15f, 0.515f * h}, {0.15f, 0.665f * h}, kSteelDark);
    // A lighter strip along one end of the head marks its striking face.
    hammer.drawing.Box({0.08f, 0.515f * h}, {0.15f, 0.665f * h}, kSteel);
    return {std::make_shared<ShapeDrawing>(std::move(pen.d())), std::make_shared<ShapeDrawing>(std::move(hammer.drawing)), pen.P(0.7f, 0.36f)};
}

UnitFigure Archer(float r, float h, Color cloth, float edge) {
    Pen pen(r, h);
    // The quiver on the back, its arrows' feathers showing over the shoulder.
    pen.Poly({{-0.98f, 0.34f}, {-0.62f, 0.28f}, {-0.36f, 0.78f}, {-0.72f, 0.84f}}, kLeather);
    pen.Poly({{-0.78f, 0.82f}, {-0.62f, 0.8f}, {-0.62f, 0.92f}}, kWhite);
    pen.Poly({{-0.56f, 0.8f}, {-0.42f, 0.78f}, {-0.44f, 0.9f}}, kWhite);
    pen.Legs(0.2f, kTrousers);
    // The tunic's outline is the same shape made larger and drawn first in ink, as a polygon has
    // no edge of its own.
    pen.Poly({{-0.72f - edge / r, 0.14f}, {0.72f + edge / r, 0.14f}, {0.58f + edge / r, 0.62f}, {-0.58f - edge / r, 0.62f}}, kInk);
    pen.Poly({{-0.66f, 0.16f}, {0.66f, 0.16f}, {0.52f, 0.6f}, {-0.52f, 0.6f}}, cloth);
    pen.Box(-0.68f, 0.28f, 0.68f, 0.32f, kLeather);
    pen.Disc(0.1f, 0.74f, 0.56f, kSkin, edge);
    // A pointed hood, its tip falling back.
    pen.Dome(0.06f, 0.76f, 0.66f, 0.9f, Shade(cloth, 0.72f));
    pen.Poly({{-0.6f, 0.76f}, {-0.1f, 0.96f}, {-1.0f, 0.9f}}, Shade(cloth, 0.72f));
    // The hood's dome has covered the upper half of the head, so the face is laid over it again,
    // towards the front, and the eye follows on top.
    pen.d().Ellipse(pen.P(0.38f, 0.72f), {pen.R(0.34f), pen.R(0.36f)}, kSkin, 12);
    pen.Eye(0.52f, 0.73f);
    Grip bow;
    // `half` is in degrees, the bow's opening to either side of straight ahead.
    const float reach = 0.42f * h, half = 50.0f;
    // The centre lies one arc radius behind the grip, so the middle of the bow passes through x =
    // 0, where the hand holds it.
    const Vector2 centre{-reach, 0.1f * h};
    bow.drawing.Arc(centre, reach, -half, half, 0.06f, kWood, 8);
    // The ends of the arc, where the string is tied. For a height of 1.7 the reach is 0.714, ex
    // about -0.255 and ey about 0.547. The arc's angles are in degrees, but cos and sin need
    // radians.
    const float ex = centre.x + reach * std::cos(half * Engine::Mathf::Deg2Rad);
    const float ey = reach * std::sin(half * Engine::Mathf::Deg2Rad);
    bow.Line(ex, centre.y - ey, ex, centre.y + ey, 0.018f, kWhite); // the string
    bow.Line(ex - 0.04f, centre.y, 0.12f, centre.y, 0.025f, kWood); // an arrow on it
    bow.drawing.Polygon({{0.12f, centre.y - 0.04f}, {0.2f, centre.y}, {0.12f, centre.y + 0.04f}}, kSteel);
    return {std::make_shared<ShapeDrawing>(std::move(pen.d())), std::make_shared<ShapeDrawing>(std::move(bow.drawing)), pen.P(0.62f, 0.36f)};
}

UnitFigure Mage(float r, float h, Color cloth, float edge) {
    Pen pen(r, h);
    // A long robe, wide at the hem, with a gold hem and front.
    pen.Poly({{-0.98f - edge / r, 0.0f}, {0.98f + edge / r, 0.0f}, {0.6f + edge / r, 0.62f}, {-0.6f - edge / r, 0.62f}}, kInk);
    // The robe reaches almost to the ground, so this figure has no legs.
    pen.Poly({{-0.92f, 0.02f}, {0.92f, 0.02f}, {0.54f, 0.6f}, {-0.54f, 0.6f}}, cloth);
    pen.Box(-0.92f, 0.02f, 0.92f, 0.07f, kGold);
    pen.Poly({{0.12f, 0.07f}, {0.32f, 0.07f}, {0.26f, 0.6f}, {0.14f, 0.6f}}, kGold);
    pen.Disc(0.08f, 0.64f, 0.5f, kSkin, edge);
    pen.Poly({{-0.16f, 0.62f}, {0.5f, 0.62f}, {0.22f, 0.4f}}, kWhite); // beard
    pen.Eye(0.4f, 0.66f);
    // A tall pointed hat, its brim wider than the head, its tip bent back.
    pen.d().Ellipse(pen.P(0.04f, 0.74f), {pen.R(0.9f), pen.H(0.045f)}, Shade(cloth, 0.7f), 10);
    pen.Poly({{-0.5f, 0.74f}, {0.56f, 0.74f}, {0.1f, 0.92f}}, Shade(cloth, 0.7f));
    pen.Poly({{-0.1f, 0.88f}, {0.22f, 0.88f}, {-0.42f, 1.0f}}, Shade(cloth, 0.7f));
    pen.d().Ellipse(pen.P(0.06f, 0.8f), {pen.R(0.12f), pen.R(0.12f)}, kGold, 8);
    Grip staff;
    // The staff goes 0.32 heights below the grip. With the hand at 0.36 it ends just above the
    // ground when held upright.
    staff.Line(0, -0.32f * h, 0, 0.52f * h, 0.05f, kWood);
    // A translucent glow first, then the smaller opaque orb on top of it.
    staff.drawing.Ellipse({0, 0.58f * h}, {0.13f, 0.13f}, Color::FromBytes(120, 220, 255, 110), 10);
    staff.drawing.Ellipse({0, 0.58f * h}, {0.075f, 0.075f}, Color::FromBytes(200, 245, 255), 12);
    return {std::make_shared<ShapeDrawing>(std::move(pen.d())), std::make_shared<ShapeDrawing>(std::move(staff.drawing)), pen.P(0.66f, 0.36f)};
}

UnitFigure Peasant(float r, float h, Color cloth, float edge) {
    Pen pen(r, h);
    pen.Legs(0.2f, kLeather);
    pen.Torso(0.38f, 1.56f, 0.42f, cloth, edge);
    pen.Box(-0.76f, 0.27f, 0.76f, 0.31f, kStraw); // a rope belt
    pen.Disc(0.06f, 0.72f, 0.56f, kSkin, edge);
    pen.Eye(0.46f, 0.72f);
    // A wide straw hat.
    pen.d().Ellipse(pen.P(0.0f, 0.84f), {pen.R(1.0f), pen.H(0.06f)}, Shade(kStraw, 0.8f), 10);
    // The crown is centred at 0.9 and 0.16 high, so it starts at 0.82 and overlaps the brim at
    // 0.84 without a gap.
    pen.d().Capsule(pen.P(0.0f, 0.9f), {pen.R(0.9f), pen.H(0.16f)}, kStraw, 12);
    pen.Box(-0.45f, 0.85f, 0.45f, 0.88f, Shade(cloth, 0.8f)); // its band in the side's colour
    Grip fork;
    const float top = 0.68f * h;
    fork.Line(0, -0.26f * h, 0, top, 0.05f, kWood);
    // The crossbar reaches 0.01 past the outer tines on both sides, so that their feet rest on it.
    fork.Line(-0.11f, top, 0.11f, top, 0.04f, kSteelDark);
    for (float x : {-0.1f, 0.0f, 0.1f}) fork.Line(x, top, x, top + 0.16f * h, 0.03f, kSteel);
    return {std::make_shared<ShapeDrawing>(std::move(pen.d())), std::make_shared<ShapeDrawing>(std::move(fork.drawing)), pen.P(0.64f, 0.36f)};
}

// The cape is drawn before the legs and torso, which leaves only its trailing part in view.
UnitFigure HeroFigure(float r, float h, Color cloth, float edge) {
    Pen pen(r, h);
    // A cape behind, in the side's colour.
    pen.Poly({{-0.98f, 0.04f}, {0.1f, 0.04f}, {0.3f, 0.66f}, {-0.62f, 0.66f}}, Shade(cloth, 0.7f));
    pen.Legs(0.2f, kSteelDark);
    pen.Torso(0.42f, 1.6f, 0.46f, cloth, edge);
    pen.d().Ellipse(pen.P(0.1f, 0.46f), {pen.R(0.56f), pen.H(0.15f)}, kGold, 10); // breastplate
    pen.Box(-0.8f, 0.28f, 0.8f, 0.32f, kGold);
    pen.Disc(-0.66f, 0.6f, 0.28f, kGold);
    pen.Disc(0.66f, 0.6f, 0.28f, kGold);
    pen.Disc(0.06f, 0.78f, 0.46f, kSkin, edge);
    pen.Eye(0.36f, 0.78f);
    // A crown of three points with a gem.
    pen.Box(-0.44f, 0.86f, 0.5f, 0.91f, kGold);
    pen.Poly({{-0.44f, 0.9f}, {-0.2f, 0.9f}, {-0.34f, 1.0f}}, kGold);
    // The middle point rises to 1.02, slightly above the unit's nominal height.
    pen.Poly({{-0.14f, 0.9f}, {0.18f, 0.9f}, {0.02f, 1.02f}}, kGold);
    pen.Poly({{0.24f, 0.9f}, {0.5f, 0.9f}, {0.4f, 1.0f}}, kGold);
    pen.d().Ellipse(pen.P(0.03f, 0.885f), {pen.R(0.07f), pen.R(0.07f)}, Shade(cloth, 1.2f), 8);
    Grip sword;
    const float blade = h * 0.52f;
    sword.Line(0, -0.05f * h, 0, 0.06f * h, 0.07f, kLeather);
    sword.Line(-0.14f, 0.06f * h, 0.14f, 0.06f * h, 0.06f, kGold);
    sword.drawing.Polygon({{-0.045f, 0.06f * h}, {0.045f, 0.06f * h}, {0.045f, blade}, {0.0f, blade + 0.08f}, {-0.045f, blade}}, kSteel);
    // A thin highlight along the blade, drawn after it so that it stays visible.
    sword.Line(0.0f, 0.08f * h, 0.0f, blade, 0.02f, kWhite);
    return {std::make_shared<ShapeDrawing>(std::move(pen.d())), std::make_shared<ShapeDrawing>(std::move(sword.drawing)), pen.P(0.66f, 0.4f)};
}

} // namespace

// One colour per side for all kinds, used for the ground marks; a figure's cloth takes its kind's
// own colours from the data.
Color SideColor(Side side) { return side == Side::Player ? Color::FromBytes(86, 172, 255) : Color::FromBytes(255, 86, 70); }

UnitFigure MakeUnitFigure(const UnitKind& kind, Side side) {
    const float r = kind.look.radius, h = kind.look.height;
    const Color cloth = side == Side::Player ? kind.look.playerColor : kind.look.enemyColor;
    // A dark edge of about a twentieth of the width, so that figures in a crowd stay apart.
    const float edge = std::clamp(r * 0.1f, 0.02f, 0.05f);
    switch (kind.definition.unitType) {
    case UnitType::WarriorLight: return Swordsman(r, h, cloth, edge);
    case UnitType::WarriorHeavy: return Knight(r, h, cloth, edge);
    case UnitType::Archer: return Archer(r, h, cloth, edge);
    case UnitType::Mage: return Mage(r, h, cloth, edge);
    case UnitType::Worker: return Peasant(r, h, cloth, edge);
    case UnitType::Hero: return HeroFigure(r, h, cloth, edge);
    }
    // Reached only by a value outside the cases. The switch has no default, so compilers can warn
    // when a new unit type lacks its figure.
    return Swordsman(r, h, cloth, edge);
}

// The mark is centred on the origin and as wide as the unit's footprint: a translucent disc with
// its rim drawn on top.
Engine::ShapeDrawingRef MakeGroundMark(const UnitKind& kind, Side side) {
    const float r = kind.look.radius;
    const Color color = SideColor(side);
    auto mark = std::make_shared<ShapeDrawing>();
    mark->SetDrawnAsPicture(true);
    mark->Ellipse({}, {r, r}, Alpha(color, 0.3f), 16);
    if (kind.definition.unitType == UnitType::Hero) {
        mark->Ring({}, {r, r}, r * 0.16f, kGold, 20);
        // The second ring begins at 0.84 radii, which is the gold ring's width of 0.16 further in,
        // so both colours can be seen.
        mark->Ring({}, {r * 0.84f, r * 0.84f}, r * 0.12f, color, 20);
    } else {
        // The floor of 0.05 keeps the rim visible for small units; it applies below a radius of
        // 0.25.
        mark->Ring({}, {r, r}, std::max(r * 0.2f, 0.05f), color, 16);
    }
    return mark;
}

HealthBarLook MakeHealthBar(float width, Side side) {
    HealthBarLook bar;
    bar.width = width;
    // A width of 1 gives a height of 0.17; below a width of about 0.59 the floor of 0.1 holds.
    bar.height = std::max(width * 0.17f, 0.1f);
    const float pad = bar.height * 0.2f;
    // Pictures when small too, so that a crowd's figures, marks and bars continue one batch.
    auto backing = std::make_shared<ShapeDrawing>();
    backing->SetDrawnAsPicture(true);
    // The ink box is larger by the pad on all sides and lies underneath, which makes the frame.
    // The dark red box on it shows wherever the fill does not reach.
    backing->Box({-width * 0.5f - pad, -bar.height * 0.5f - pad}, {width * 0.5f + pad, bar.height * 0.5f + pad}, kInk);
    backing->Box({-width * 0.5f, -bar.height * 0.5f}, {width * 0.5f, bar.height * 0.5f}, Color::FromBytes(70, 32, 32));
    auto fill = std::make_shared<ShapeDrawing>();
    fill->SetDrawnAsPicture(true);
    const Color health = side == Side::Player ? Color::FromBytes(96, 222, 96) : Color::FromBytes(255, 96, 80);
    // The fill starts at x = 0, while the backing is centred. Scaling it along x therefore
    // shortens it from the right, and it has to be placed at the backing's left end, -width / 2.
    fill->Box({0, -bar.height * 0.5f}, {width, bar.height * 0.5f}, health);
    // A lighter strip over the upper two fifths, from 0.1 to 0.5 of the height above the middle.
    fill->Box({0, bar.height * 0.1f}, {width, bar.height * 0.5f}, Shade(health, 1.25f));
    bar.backing = std::move(backing);
    bar.fill = std::move(fill);
    return bar;
}

} // namespace GAME::Scenes
