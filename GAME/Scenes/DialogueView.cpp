// The story dialogue's lines and overlay. Layout in reference units of a 1080 × 1920 portrait
// canvas, as the other screens of the battle scene.
#include "GAME/Scenes/DialogueView.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TypewriterText.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/DataFile.h"
#include "GAME/Scripts/View/DialogueManager.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;

// At 45 letters per second, a line of 90 letters takes two seconds to type out.
constexpr float kLettersPerSecond = 45.0f;

const Color kPaper = Color::FromBytes(246, 240, 226);
const Color kInk = Color::FromBytes(34, 30, 40);
const Color kEnemy = Color::FromBytes(196, 52, 46);
const Color kPlayer = Color::FromBytes(232, 178, 40);

// Reads one required text. The failure is raised through the node itself, so the error can say
// which entry was wrong; names and dialogue lines both come through here, which keeps an empty
// string out of the overlay.
std::string Line(const DataNode& node) {
    std::string text = node.String();
    if (text.empty()) node.Fail("must not be empty");
    return text;
}

// Every curve made here drives the child called "Bubble", not the object that carries the
// animator. MakeBubble must give the bubble's body exactly that name, or the clips find nothing to
// move.
AnimationBinding Key(AnimatedProperty property, std::vector<Keyframe> keys) {
    return AnimationBinding{"Bubble", property, AnimationCurve(std::move(keys))};
}

// A bubble pops in with a small overshoot and shrinks away; hidden, it is switched off.
const AnimatorControllerRef& BubbleController() {
    // Built on the first call and then shared: both bubbles' animators are given this same
    // controller.
    static const AnimatorControllerRef controller = [] {
        // The hidden scale of 0.6 equals the first key of the pop and the last key of the shrink,
        // so no change of state makes the size jump.
        const AnimationClipRef hidden = AnimationClip::Create(
            {.name = "Hidden", .length = 0.1f, .curves = {Key(AnimatedProperty::Active, {{0, 0}}),
                                                          Key(AnimatedProperty::LocalScaleX, {{0, 0.6f}}),
                                                          Key(AnimatedProperty::LocalScaleY, {{0, 0.6f}})}});
        // Grows from 0.6 to 1.06 in 0.16 s, then settles at 1.0 by 0.26 s, which is also the
        // clip's length. Both axes use these keys, so the bubble keeps its proportions.
        const std::vector<Keyframe> pop{{0, 0.6f}, {0.16f, 1.06f}, {0.26f, 1.0f}};
        const AnimationClipRef shown = AnimationClip::Create(
            {.name = "Shown", .length = 0.26f, .curves = {Key(AnimatedProperty::Active, {{0, 1}}),
                                                          Key(AnimatedProperty::LocalScaleX, pop),
                                                          Key(AnimatedProperty::LocalScaleY, pop)}});
        const std::vector<Keyframe> shrink{{0, 1.0f}, {0.14f, 0.6f}};
        // Active holds 1 until 0.13 s and reaches 0 only at 0.14 s, where the shrink ends.
        // Switching off any earlier would cut the animation short.
        const AnimationClipRef hiding = AnimationClip::Create(
            {.name = "Hiding", .length = 0.14f, .curves = {Key(AnimatedProperty::Active, {{0, 1}, {0.13f, 1}, {0.14f, 0}}),
                                                           Key(AnimatedProperty::LocalScaleX, shrink),
                                                           Key(AnimatedProperty::LocalScaleY, shrink)}});
        // The parameter's name is taken from the dialogue manager, so the controller and the code
        // that sets it cannot drift apart.
        const char* show = View::DialogueManager::kShow;
        // One flag runs the whole cycle: set, it leads from Hidden to Shown; cleared, from Shown
        // to Hiding. Hiding passes to Hidden without a condition once its clip has played in full
        // (exit time 1.0). The extra way from Hiding to Shown lets a bubble that is called again
        // while shrinking pop up at once.
        return AnimatorController::Create(AnimatorControllerDef{
            .name = "Bubble",
            .parameters = {{.name = show}},
            .layers = {AnimatorLayerDef{
                .name = "Base",
                .states = {{.name = "Hidden", .clip = hidden}, {.name = "Shown", .clip = shown}, {.name = "Hiding", .clip = hiding}},
                .defaultState = "Hidden",
                .transitions = {{.from = "Hidden", .to = "Shown", .conditions = {{AnimatorConditionMode::If, show}}},
                                {.from = "Hiding", .to = "Shown", .conditions = {{AnimatorConditionMode::If, show}}},
                                {.from = "Shown", .to = "Hiding", .conditions = {{AnimatorConditionMode::IfNot, show}}},
                                {.from = "Hiding", .to = "Hidden", .exitTime = 1.0f}}}}});
    }();
    return controller;
}

// The two parts of a bubble that the dialogue manager drives. Both belong to their game objects;
// these pointers only carry them from MakeBubble to BuildDialogue.
struct Bubble {
    Animator* animator = nullptr;
    TypewriterText* typer = nullptr;
};

// A speech bubble across the screen at `y` from the anchor's edge: the speaker's portrait on
// its side, the name over the paper, the line typed onto it.
Bubble MakeBubble(Transform& overlay, const char* name, const std::string& speaker, const char* mark, Color color, bool left,
                  float y, Vector2 anchor) {
    RectTransform& holder = UIFactory::CreateRect(name, overlay, {0, y}, {1040, 330}, anchor);
    Bubble bubble;
    // The animator sits on the holder, outside the body it switches on and off, so hiding the body
    // does not deactivate the animator's own object.
    bubble.animator = &holder.gameObject().AddComponent<Animator>(BubbleController());
    RectTransform& body = UIFactory::CreateRect("Bubble", holder.transform(), {0, 0}, {1040, 330});
    // Mirrors the layout. For a left bubble the portrait is centred at x = -420 and the paper at
    // +95, spanning -315 to 505; for a right bubble all signs flip.
    const float side = left ? -1.0f : 1.0f;
    Image& portrait = UIFactory::CreateImage("Portrait", body.transform(), {side * 420, -20}, {170, 170}, color, Sprite::Circle(128));
    // No picture or text of the bubble takes part in raycasts, so a bubble never catches a tap
    // meant for something else.
    portrait.raycastTarget = false;
    Image& ring = UIFactory::CreateImage("Ring", portrait.transform(), {0, 0}, {150, 150}, Color::FromBytes(20, 22, 30, 90), Sprite::Circle(128));
    ring.raycastTarget = false;
    UIFactory::CreateText("Mark", portrait.transform(), mark, {0, 4}, {150, 150}, 96, Color::white()).raycastTarget = false;
    Image& paper = UIFactory::CreateImage("Paper", body.transform(), {-side * 95, -30}, {820, 250}, kPaper, UIFactory::RoundedSprite());
    paper.raycastTarget = false;
    // The tail towards the speaker.
    Image& tail = UIFactory::CreateImage("Tail", body.transform(), {side * 312, -40}, {56, 56}, kPaper);
    tail.raycastTarget = false;
    // A square on its corner, centred 3 units inside the paper's edge (312 against 315). Half its
    // diagonal is about 40, so a tip of some 37 units shows beside the paper.
    tail.transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
    Image& tag = UIFactory::CreateImage("NameTag", body.transform(), {-side * 95 + side * 150, 118}, {500, 64}, color,
                                        UIFactory::RoundedSprite());
    tag.raycastTarget = false;
    UIFactory::CreateText("Name", tag.transform(), "<b>" + speaker + "</b>", {0, 0}, {490, 60}, 34, Color::white()).raycastTarget = false;
    Text& text = UIFactory::CreateText("Line", paper.transform(), "", {0, -6}, {760, 200}, 42, kInk, TextAnchor::MiddleLeft);
    text.raycastTarget = false;
    bubble.typer = &text.gameObject().AddComponent<TypewriterText>();
    bubble.typer->lettersPerSecond = kLettersPerSecond;
    // Starts switched off, matching the controller's default state, so the bubble cannot flash up
    // before the animator first runs.
    body.gameObject().SetActive(false);
    return bubble;
}

} // namespace

DialogueLines LoadDialogueLines(const DataFile& file) {
    DialogueLines lines;
    DataNode root = file.root();
    lines.enemyName = Line(root["enemyName"]);
    lines.playerName = Line(root["playerName"]);
    DataNode items = root["items"];
    // An empty list is refused here, so callers may count on at least one pair.
    if (items.Size() == 0) items.Fail("needs at least one pair of lines");
    for (std::size_t i = 0; i < items.Size(); ++i) {
        DataNode item = items.At(i);
        lines.items.push_back({Line(item["enemyText"]), Line(item["playerText"])});
    }
    return lines;
}

const DialogueLines& GameDialogueLines() {
    // Read once, on first use. If loading throws, the static stays uninitialised and the next call
    // tries again.
    static const DialogueLines lines = LoadDialogueLines(DataFile::Embedded("dialogue.json"));
    return lines;
}

DialogueView BuildDialogue(const DialogueLines& lines, int canvasOrder) {
    DialogueView view;
    Canvas& canvas = UIFactory::CreateCanvas("Dialogue", canvasOrder);
    auto& manager = canvas.gameObject().AddComponent<View::DialogueManager>();
    manager.dialogueItems = lines.items;

    RectTransform& overlay = UIFactory::CreateStretched("DialogueWrapper", canvas.transform());
    // A light veil: the field stays in view behind the bubbles.
    Image& veil = UIFactory::CreateImage("Veil", overlay.transform(), {0, 0}, {0, 0}, Color::FromBytes(8, 10, 18, 110));
    // With the anchors in opposite corners, the size counts as a difference from the parent's, so
    // the zero size given above covers the whole overlay.
    veil.rectTransform().SetAnchors({0, 0}, {1, 1});
    veil.raycastTarget = false;
    // The enemy hangs from the top edge and the player stands on the bottom one. On a canvas 1920
    // high they sit at 1400 and 560 from the bottom, 840 apart, so bubbles 330 high do not
    // overlap.
    const Bubble enemy = MakeBubble(overlay.transform(), "EnemyBubble", lines.enemyName, "\u265B", kEnemy, true, -520, {0.5f, 1.0f});
    const Bubble player = MakeBubble(overlay.transform(), "PlayerBubble", lines.playerName, "\u2654", kPlayer, false, 560, {0.5f, 0.0f});
    Button& next = UIFactory::CreateButton("DialogueNextButton", overlay.transform(), "<b>Next \u25B8</b>", {0, 200}, {440, 130},
                                           Color::FromBytes(60, 120, 220), {0.5f, 0.0f});
    // The listener holds a handle instead of the reference and checks it on each press, so a press
    // after the manager is gone does nothing.
    Handle<View::DialogueManager> handle(&manager);
    next.onClick.AddListener(manager, [handle] {
        if (View::DialogueManager* m = handle.get()) m->NextButton();
    });
    // Only the overlay is hidden. The manager sits on the canvas object above it, which stays
    // active.
    overlay.gameObject().SetActive(false);

    // The manager was added before its overlay existed, so its references are filled in only now.
    manager.dialogueWrapper = &overlay.gameObject();
    manager.enemyPopupAnimator = enemy.animator;
    manager.enemyTextTyper = enemy.typer;
    manager.playerPopupAnimator = player.animator;
    manager.playerTextTyper = player.typer;
    view.manager = &manager;
    view.wrapper = &overlay.gameObject();
    view.next = &next;
    return view;
}

} // namespace GAME::Scenes
