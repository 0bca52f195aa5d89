// Unit templates.
#include "GAME/Scenes/UnitTemplates.h"

#include <map>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/BarFill.h"
#include "GAME/Scenes/FaceCamera.h"
#include "GAME/Scenes/ScreenSized.h"
#include "GAME/Scripts/SpellSystem/ArcherGrenadeSpell.h"
#include "GAME/Scripts/SpellSystem/HealSpell.h"
#include "GAME/Scripts/SpellSystem/SpellManager.h"
#include "GAME/Scripts/SpellSystem/StunSpell.h"
#include "GAME/Scripts/Units/Archer.h"
#include "GAME/Scripts/Units/Enemy/EnemyWarrior.h"
#include "GAME/Scripts/Units/Player/Hero.h"
#include "GAME/Scripts/Units/UnitAnimator.h"
#include "GAME/Scripts/Units/UnitCombat.h"
#include "GAME/Scripts/Units/UnitMovement.h"
#include "GAME/Scripts/Units/UnitView.h"
#include "Tessera/Scripts/ComponentInjection/TemplateComponentContainer.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using Units::UnitType;

AnimationBinding Key(const char* path, AnimatedProperty property, std::vector<Keyframe> keys) {
    return AnimationBinding{path, property, AnimationCurve(std::move(keys), AnimationCurve::Interpolation::Smooth)};
}

AnimationClipRef Clip(const char* name, float length, bool loop, std::vector<AnimationBinding> curves) {
    return AnimationClip::Create({.name = name, .length = length, .loop = loop, .curves = std::move(curves)});
}

// Symbols that stand for a kind on badges and cards.
const char* IconGlyph(const std::string& weapon) {
    static const std::map<std::string, const char*> glyphs = {
        {"sword", "\u2694"}, {"hammer", "\u2692"}, {"bow", "\u27B6"}, {"staff", "\u2726"}, {"pitchfork", "\u2618"}};
    auto it = glyphs.find(weapon);
    return it == glyphs.end() ? "\u2605" : it->second;
}

ParticleSystemDef Burst(Color color, int count, float speed, float size) {
    return ParticleSystemDef{.duration = 0.3f, .startLifetime = {0.25f, 0.45f}, .startSpeed = {speed * 0.5f, speed},
                             .startSize = {size * 0.6f, size}, .startColor = color, .emissionRate = 0.0f,
                             .burstCount = count, .gravity = {0, -6, 0}, .shape = ParticleShape::Sphere,
                             .radius = 0.1f, .maxParticles = count, .playOnAwake = false};
}

// A puff that spreads from a fallen unit and drifts up as it fades.
ParticleSystemDef Dust(Color color, int count, float radius) {
    return ParticleSystemDef{.duration = 0.3f, .startLifetime = {0.5f, 0.9f}, .startSpeed = {0.6f, 1.5f},
                             .startSize = {radius * 0.6f, radius * 1.1f}, .startColor = color, .emissionRate = 0.0f,
                             .burstCount = count, .gravity = {0, 0.8f, 0}, .shape = ParticleShape::Sphere,
                             .radius = radius * 0.6f, .maxParticles = count, .playOnAwake = true};
}

// Drawn under every figure: the marks on the ground.
constexpr int kGroundOrder = -5;

// --- Spells.

enum class SpellKind { Heal, Stun, Grenade };

// One entry of a kind's spell list.
struct SpellSlot {
    SpellKind kind;
    float cooldown = 0.0f; // seconds between casts; 0: cast on a hit
    float chance = 0.0f;   // percent, for a spell cast on a hit
};

// The spells each kind carries, in list order: timed spells first, since the timer stops at the
// first on-hit spell. A hit picks one spell of the list at random, so an on-hit spell behind a
// timed one is weighed half: the hero's stun comes on 1/2 × 26 % of its strikes.
std::vector<SpellSlot> KindSpells(UnitType type) {
    switch (type) {
    case UnitType::Hero: return {{SpellKind::Heal, 8.0f}, {SpellKind::Stun, 0.0f, 25.0f}};
    case UnitType::Mage: return {{SpellKind::Heal, 10.0f}, {SpellKind::Stun, 0.0f, 15.0f}};
    case UnitType::WarriorHeavy: return {{SpellKind::Stun, 0.0f, 20.0f}};
    case UnitType::Archer: return {{SpellKind::Grenade, 0.0f, 30.0f}};
    case UnitType::WarriorLight:
    case UnitType::Worker: return {};
    }
    return {};
}

ParticleSystemDef Sparks(ParticleSystemDef def) {
    def.playOnAwake = true;
    return def;
}

// Green motes rising round the caster's feet for most of a second.
const TemplateRef& HealEffect() {
    static const TemplateRef effect = MakeTemplate("HealEffect", [](GameObject& root) {
        root.AddComponent<ParticleSystem>(Sparks({.duration = 0.8f, .startLifetime = {0.8f, 1.3f}, .startSpeed = {1.4f, 2.6f},
                                                  .startSize = {0.22f, 0.4f}, .startColor = Color{0.4f, 1.0f, 0.5f, 1},
                                                  .emissionRate = 50.0f, .burstCount = 16, .gravity = {0, 0.6f, 0},
                                                  .shape = ParticleShape::Cone, .radius = 0.8f, .coneAngle = 6.0f,
                                                  .maxParticles = 110}));
    });
    return effect;
}

// For as long as the target is stunned (the object outlives them): yellow sparks round its head
// and a yellow ring spreading on the ground under it, seen even where a caster's icon covers the
// head.
const TemplateRef& StunEffect() {
    static const TemplateRef effect = MakeTemplate("StunEffect", [](GameObject& root) {
        constexpr float stun = SpellSystem::StunSpell::STUN_TIME;
        GameObject& stars = GameObject::Create("Stars", &root.transform());
        stars.transform().SetLocalPosition({0, 1.35f, 0});
        stars.AddComponent<ParticleSystem>(Sparks({.duration = stun, .startLifetime = {0.4f, 0.7f}, .startSpeed = {0.3f, 0.8f},
                                                   .startSize = {0.25f, 0.4f}, .startColor = Color{1.0f, 0.9f, 0.2f, 1},
                                                   .emissionRate = 24.0f, .burstCount = 10, .shape = ParticleShape::Sphere,
                                                   .radius = 0.45f, .maxParticles = 60}));
        GameObject& ring = GameObject::Create("Ring", &root.transform());
        ring.transform().SetLocalPosition({0, 0.05f, 0});
        ring.AddComponent<ParticleSystem>(Sparks({.duration = stun, .startLifetime = {0.5f, 0.8f}, .startSpeed = {0.6f, 0.9f},
                                                  .startSize = {0.2f, 0.3f}, .startColor = Color{1.0f, 0.85f, 0.1f, 0.9f},
                                                  .emissionRate = 30.0f, .shape = ParticleShape::Cone, .radius = 0.4f,
                                                  .coneAngle = 90.0f, .maxParticles = 40}));
    });
    return effect;
}

// An orange blast at the archer's hands and a puff of smoke rising after it.
const TemplateRef& GrenadeEffect() {
    static const TemplateRef effect = MakeTemplate("GrenadeEffect", [](GameObject& root) {
        GameObject& blast = GameObject::Create("Blast", &root.transform());
        blast.transform().SetLocalPosition({0, 0.6f, 0});
        blast.AddComponent<ParticleSystem>(Sparks({.duration = 0.3f, .startLifetime = {0.35f, 0.7f}, .startSpeed = {2.5f, 5.0f},
                                                   .startSize = {0.25f, 0.45f}, .startColor = Color{1.0f, 0.55f, 0.15f, 1},
                                                   .emissionRate = 0.0f, .burstCount = 36, .gravity = {0, -5, 0},
                                                   .shape = ParticleShape::Sphere, .radius = 0.15f, .maxParticles = 36}));
        GameObject& smoke = GameObject::Create("Smoke", &blast.transform());
        smoke.AddComponent<ParticleSystem>(Sparks({.duration = 1.2f, .startLifetime = {1.0f, 1.6f}, .startSpeed = {0.4f, 0.9f},
                                                   .startSize = {0.4f, 0.7f}, .startColor = Color{0.55f, 0.55f, 0.55f, 0.8f},
                                                   .emissionRate = 14.0f, .burstCount = 6, .shape = ParticleShape::Cone,
                                                   .radius = 0.3f, .coneAngle = 30.0f, .maxParticles = 30}));
    });
    return effect;
}

// The icon shown over a caster: a cross for the heal, a bolt for the stun, a burst for the grenade.
SpriteRef SpellIcon(SpellKind kind) {
    thread_local std::map<SpellKind, SpriteRef> icons; // per thread: scenes are built on each runtime's
    SpriteRef& icon = icons[kind];
    if (!icon) {
        switch (kind) {
        case SpellKind::Heal: icon = Sprite::Glyph("\u271A", 64, Color{0.4f, 1.0f, 0.5f, 1}); break;
        case SpellKind::Stun: icon = Sprite::Glyph("\u26A1", 64, Color{1.0f, 0.9f, 0.2f, 1}); break;
        case SpellKind::Grenade: icon = Sprite::Glyph("\u2739", 64, Color{1.0f, 0.55f, 0.15f, 1}); break;
        }
    }
    return icon;
}

// The kind's spell components and the manager that lists them, on the unit's root; nothing
// for a kind without spells.
void AddSpells(GameObject& root, UnitType type) {
    const std::vector<SpellSlot> slots = KindSpells(type);
    if (slots.empty()) return;
    auto& manager = root.AddComponent<SpellSystem::SpellManager>();
    for (const SpellSlot& slot : slots) {
        SpellSystem::SpellBase* spell = nullptr;
        switch (slot.kind) {
        case SpellKind::Heal: spell = &root.AddComponent<SpellSystem::HealSpell>(); spell->spellParticle = HealEffect(); break;
        case SpellKind::Stun: spell = &root.AddComponent<SpellSystem::StunSpell>(); spell->spellParticle = StunEffect(); break;
        case SpellKind::Grenade:
            spell = &root.AddComponent<SpellSystem::ArcherGrenadeSpell>();
            spell->spellParticle = GrenadeEffect();
            break;
        }
        spell->skillIcon = SpellIcon(slot.kind);
        spell->cooldown = slot.cooldown;
        spell->chanceToUse = slot.chance;
        manager.Spells.emplace_back(spell);
    }
}

} // namespace

const AnimatorControllerRef& UnitAnimatorController() {
    static const AnimatorControllerRef controller = [] {
        constexpr const char* body = "Figure/Facing/Body";
        constexpr const char* weapon = "Figure/Facing/Body/Weapon";
        AnimationClipRef idle = Clip("Idle", 1.2f, true, {Key(body, AnimatedProperty::LocalPositionY, {{0, 0}, {0.6f, 0.03f}, {1.2f, 0}})});
        AnimationClipRef run = Clip("Run", 0.4f, true,
                                    {Key(body, AnimatedProperty::LocalPositionY, {{0, 0}, {0.2f, 0.09f}, {0.4f, 0}}),
                                     Key(body, AnimatedProperty::LocalEulerZ, {{0, -5}, {0.2f, 5}, {0.4f, -5}})});
        // Falls on its back about its feet, then sinks away in a puff of dust; the mark on the
        // ground goes at once (the bar goes with the death itself), so the living stand out.
        AnimationClipRef die = Clip("Die", 1.3f, false,
                                    {Key(body, AnimatedProperty::LocalEulerZ, {{0, 0}, {0.35f, 90}}),
                                     Key(body, AnimatedProperty::LocalPositionY, {{0, 0}, {0.1f, 0.1f}, {0.35f, 0}}),
                                     Key(body, AnimatedProperty::LocalScaleX, {{0, 1}, {0.75f, 1}, {1.2f, 0.02f}}),
                                     Key(body, AnimatedProperty::LocalScaleY, {{0, 1}, {0.75f, 1}, {1.2f, 0.02f}}),
                                     Key("Ring", AnimatedProperty::Active, {{0, 0}}),
                                     Key("Figure/Puff", AnimatedProperty::Active, {{0, 0}, {0.3f, 0}, {0.32f, 1}})});
        AnimationClipRef strike = Clip("Strike", 0.35f, false,
                                       {Key(weapon, AnimatedProperty::LocalEulerZ, {{0, 40}, {0.15f, -70}, {0.35f, 0}})});
        return AnimatorController::Create(AnimatorControllerDef{
            .name = "Unit",
            .parameters = {{.name = "run"},
                           {.name = "attack", .type = AnimatorParameterType::Trigger},
                           {.name = "die", .type = AnimatorParameterType::Trigger}},
            .layers = {
                AnimatorLayerDef{
                    .name = "Base",
                    .states = {{.name = "Idle", .clip = idle}, {.name = "Run", .clip = run}, {.name = "Die", .clip = die}},
                    .defaultState = "Idle",
                    .transitions = {{.to = "Die", .conditions = {{AnimatorConditionMode::If, "die"}}},
                                    {.from = "Idle", .to = "Run", .conditions = {{AnimatorConditionMode::If, "run"}}, .duration = 0.1f},
                                    {.from = "Run", .to = "Idle", .conditions = {{AnimatorConditionMode::IfNot, "run"}}, .duration = 0.1f}}},
                AnimatorLayerDef{
                    .name = "Attack",
                    .defaultWeight = 0.0f,
                    .states = {{.name = "Empty"}, {.name = "Strike", .clip = strike}},
                    .defaultState = "Empty",
                    .transitions = {{.to = "Strike", .conditions = {{AnimatorConditionMode::If, "attack"}}, .canTransitionToSelf = true},
                                    {.from = "Strike", .to = "Empty", .exitTime = 1.0f}}},
            }});
    }();
    return controller;
}

SpriteRef UnitIcon(const UnitKind& kind) {
    thread_local std::map<UnitType, SpriteRef> icons; // per thread: scenes are built on each runtime's
    SpriteRef& icon = icons[kind.definition.unitType];
    if (!icon) icon = Sprite::Glyph(IconGlyph(kind.look.weapon), 64, Color::white());
    return icon;
}

TemplateRef MakeUnitTemplate(const UnitKind& kind, Side side) {
    const UnitLook look = kind.look;
    const UnitType type = kind.definition.unitType;
    const SpriteRef icon = UnitIcon(kind);
    // Shared by every unit of the kind and side: made once here, drawn by reference.
    const UnitFigure figure = MakeUnitFigure(kind, side);
    const ShapeDrawingRef mark = MakeGroundMark(kind, side);
    const HealthBarLook barLook = MakeHealthBar(look.radius * 2.0f, side);
    const Color sideColor = SideColor(side);
    return MakeTemplate(kind.definition.unitName, [look, type, side, icon, figure, mark, barLook, sideColor](GameObject& root) {
        root.AddComponent<Tessera::ComponentInjection::TemplateComponentContainer>();
        Units::UnitBase* unit = nullptr;
        if (side == Side::Enemy) unit = &root.AddComponent<Units::Enemy::EnemyWarrior>();
        else if (type == UnitType::Hero) unit = &root.AddComponent<Units::Player::Hero>();
        else unit = &root.AddComponent<Units::Warrior>();
        unit->unitType = type;
        if (type == UnitType::Archer) root.AddComponent<::Archer>();

        NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
        agent.SetSpeed(look.moveSpeed);
        agent.SetRadius(look.radius);
        agent.SetHeight(look.height);
        agent.SetAcceleration(16.0f);
        agent.SetAngularSpeed(540.0f);

        // The side's mark on the ground, the footprint's size, under every figure.
        GameObject& ring = GameObject::Create("Ring", &root.transform());
        ring.transform().SetLocalPosition({0, 0.02f, 0});
        ring.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
        ShapeRenderer& ground = ring.AddComponent<ShapeRenderer>();
        ground.shape = ShapeKind::Drawing;
        ground.drawing = mark;
        ground.order = kGroundOrder;

        // The figure faces the camera, its picture turned the way the unit goes; the body
        // (feet at its origin) falls and bobs, the weapon swings in its hand. One renderer draws
        // body, weapon and bar, so no other figure comes between them.
        GameObject& figureObject = GameObject::Create("Figure", &root.transform());
        GameObject& facing = GameObject::Create("Facing", &figureObject.transform());
        auto& faceCamera = figureObject.AddComponent<FaceCamera>();
        faceCamera.mirrored = &facing.transform();
        GameObject& body = GameObject::Create("Body", &facing.transform());
        ShapeRenderer& shape = body.AddComponent<ShapeRenderer>();
        shape.shape = ShapeKind::Drawing;
        shape.drawing = figure.body;
        GameObject& weapon = GameObject::Create("Weapon", &body.transform());
        weapon.transform().SetLocalPosition({figure.hand.x, figure.hand.y, 0});
        shape.pieces.push_back({&weapon.transform(), figure.weapon});

        // Over the head: the health bar (shown from the first hit) and the badge with the level
        // and, on enemies, the kind's icon (hidden once the unit has a target).
        GameObject& overhead = GameObject::Create("Overhead", &figureObject.transform());
        overhead.transform().SetLocalPosition({0, look.height + barLook.height, 0});
        GameObject& barObject = GameObject::Create("HealthBar", &overhead.transform());
        Slider& bar = barObject.AddComponent<Slider>();
        bar.SetInteractable(false);
        bar.SetValueWithoutNotify(1.0f);
        GameObject& backing = GameObject::Create("Backing", &barObject.transform());
        GameObject& fill = GameObject::Create("Fill", &barObject.transform());
        fill.transform().SetLocalPosition({-barLook.width * 0.5f, 0, 0});
        shape.pieces.push_back({&backing.transform(), barLook.backing});
        shape.pieces.push_back({&fill.transform(), barLook.fill});
        auto& barFill = barObject.AddComponent<BarFill>();
        barFill.slider = &bar;
        barFill.fill = &fill.transform();
        barObject.SetActive(false); // shown from the first hit
        unit->hpSlider = &bar;

        GameObject& badge = GameObject::Create("Badge", &overhead.transform());
        badge.transform().SetLocalPosition({0, barLook.height * 2.0f, 0});
        const float pillWidth = side == Side::Enemy ? 126.0f : 92.0f;
        badge.AddComponent<RectTransform>().SetSizeDelta({pillWidth, 52});
        Canvas& canvas = badge.AddComponent<Canvas>();
        canvas.renderMode = CanvasRenderMode::WorldSpace;
        auto& sized = badge.AddComponent<ScreenSized>();
        sized.pixelsPerUnit = 0.36f; // 34 units of text: 12 pixels high at any zoom
        Image& pill = UIFactory::CreateImage("Pill", badge.transform(), {0, 26}, {pillWidth, 52}, Color{0.06f, 0.07f, 0.1f, 0.85f},
                                             UIFactory::RoundedSprite());
        pill.raycastTarget = false;
        Units::UnitView& view = root.AddComponent<Units::UnitView>();
        view.unitInfoWrapper = &badge;
        const float textX = side == Side::Enemy ? 19.0f : 0.0f;
        view.unitLevelText = &UIFactory::CreateText("Level", pill.transform(), "Lv.1", {textX, 0}, {88, 50}, 34);
        view.unitLevelText->color = Color::white();
        view.unitLevelText->alignment = TextAnchor::MiddleCenter;
        view.unitLevelText->raycastTarget = false;
        if (side == Side::Enemy) {
            Image& image = UIFactory::CreateImage("Icon", pill.transform(), {-40, 0}, {40, 40}, sideColor);
            image.sprite = icon;
            image.preserveAspect = true;
            image.raycastTarget = false;
            view.unitInfoImage = &image;
        }

        Animator& animator = root.AddComponent<Animator>(UnitAnimatorController());
        auto& unitAnimator = root.AddComponent<Scripts::Units::UnitAnimator>();
        unitAnimator.animator = &animator;

        Units::UnitCombat& combat = root.AddComponent<Units::UnitCombat>();
        root.AddComponent<Units::UnitMovement>();
        AddSpells(root, type);

        GameObject& hit = GameObject::Create("Hit", &body.transform());
        hit.transform().SetLocalPosition({0, look.height * 0.5f, 0});
        unit->hitParticle = &hit.AddComponent<ParticleSystem>(Burst(Color{1, 0.3f, 0.2f, 1}, 8, 3.0f, 0.12f));
        GameObject& swing = GameObject::Create("Swing", &weapon.transform());
        swing.transform().SetLocalPosition({0, look.height * 0.45f, 0});
        combat.attackParticle = &swing.AddComponent<ParticleSystem>(Burst(Color{1, 1, 0.8f, 1}, 5, 2.0f, 0.08f));

        // The death's dust, and motes of the side's colour in it.
        GameObject& puff = GameObject::Create("Puff", &figureObject.transform());
        puff.transform().SetLocalPosition({0, look.height * 0.2f, 0});
        puff.AddComponent<ParticleSystem>(Dust(Color{0.82f, 0.8f, 0.74f, 0.85f}, 14, look.radius));
        puff.AddComponent<ParticleSystem>(Dust(sideColor, 6, look.radius));
        puff.SetActive(false);
    });
}

std::vector<Units::UnitsData::UnitDefinition> MakeDefinitions(const std::vector<UnitKind>& kinds, Side side) {
    std::vector<Units::UnitsData::UnitDefinition> definitions;
    for (const UnitKind& kind : kinds) {
        Units::UnitsData::UnitDefinition definition = kind.definition;
        definition.unitPrefab = MakeUnitTemplate(kind, side);
        definition.unitTypeIcon = UnitIcon(kind);
        definitions.push_back(std::move(definition));
    }
    return definitions;
}

} // namespace GAME::Scenes
