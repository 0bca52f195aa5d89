// Build index 1: the menu scene, between the levels of the campaign.
#include <algorithm>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/BackKeyScreens.h"
#include "GAME/Scenes/GameSounds.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "GAME/Scenes/MenuOpening.h"
#include "GAME/Scenes/MenuScreens.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scenes/ScreenParts.h"
#include "GAME/Scenes/UnitCatalog.h"
#include "GAME/Scenes/UnitTemplates.h"
#include "GAME/Scripts/Audio/MusicSceneManager.h"
#include "GAME/Scripts/Basic/CurrencyView.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Chapters/ChapterManager.h"
#include "GAME/Scripts/Levels/LevelManager.h"
#include "GAME/Scripts/Menu/MainMenuManager.h"
#include "GAME/Scripts/Menu/MenuPopupManager.h"
#include "GAME/Scripts/Menu/MenuUI.h"
#include "GAME/Scripts/Units/UI/UnitItemUI.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Scripts/Units/UnitProgressManager.h"
#include "GAME/Scripts/Units/UnitUpgradeManagerView.h"
#include "Tessera/Scripts/Basic/GameManager.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using Units::UnitType;

// The warriors list, cheapest first as in the shop; the hero has a tab of its own.
constexpr UnitType kListed[] = {UnitType::Worker, UnitType::WarriorLight, UnitType::Archer, UnitType::WarriorHeavy,
                                UnitType::Mage};

// Assembles the menu in a fixed order: services under one root, screens made from the saved
// progress, then the links between the two. BuildMenuScreens returns the views, and BuildMenuScene
// hands them to the services that fill or switch them. Buttons reach their handlers through Bind,
// which keeps a handle instead of a pointer, so a click does nothing once its target is gone.
// LookOf and WaveLine prepare what the cards and the start button's line show.
template <class T> void Bind(Button& button, T& target, void (T::*handler)()) {
    Handle<T> handle(&target);
    button.onClick.AddListener(target, [handle, handler] {
        if (T* t = handle.get()) (t->*handler)();
    });
}

// Searches the unit catalogue for the kind. The values are given by position, so they must keep
// the order of the fields in UnitLookOnCard. A type missing from the catalogue yields a card with
// just its type set and the other fields at their defaults.
UnitLookOnCard LookOf(UnitType type) {
    for (const UnitKind& kind : GameUnitKinds())
        if (kind.definition.unitType == type)
            return {type,
                    kind.definition.unitName,
                    UnitIcon(kind),
                    kind.look.playerColor,
                    kind.definition.levelToUnlock,
                    kind.look.body == UnitLook::Body::Box,
                    kind.look.height,
                    kind.look.radius};
    return {.unitType = type};
}

// Where the campaign stands, under the map: the wave the start button continues with.
std::string WaveLine(int playerLevel, int waveIndex) {
    const auto waves = static_cast<int>(Levels::LevelManager::CampaignLevel(GameLevels(), playerLevel).WaveDefinitions.size());
    // Only an index inside the level and past its first wave counts as carrying on: with 5 waves,
    // index 2 gives "Carry on from wave 3 of 5". Index 0, a negative one, or 5 and above gives "5
    // waves to win this level".
    if (waveIndex > 0 && waveIndex < waves)
        return "Carry on from wave " + std::to_string(waveIndex + 1) + " of " + std::to_string(waves);
    return std::to_string(waves) + (waves == 1 ? " wave" : " waves") + " to win this level";
}

} // namespace

void BuildMenuScene(Scene& scene) {
    Camera& camera = ScreenParts::ScreenCamera(scene);

    // The services. The progress and the player level load (Awake) before the cards and the map
    // read them: everything under this root wakes before the screens.
    GameObject& root = scene.CreateObject("Services");
    root.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
    // Gives each service an object of its own under the root, which is what places it in the group
    // that wakes first.
    auto service = [&root](const char* name) -> GameObject& { return GameObject::Create(name, &root.transform()); };
    // Three long sources and the quick one, so four for effects, fewer than the eight that the
    // default would make.
    AddAudioManager(service("AudioManager"), 3);
    service("GameManager").AddComponent<Tessera::Basic::GameManager>().mainCamera = &camera;
    service("MusicSceneManager").AddComponent<Audio::MusicSceneManager>();
    service("PlayerData").AddComponent<Basic::PlayerData>();
    service("Wallet").AddComponent<Basic::Wallet>();
    service("PlayerUnitData").AddComponent<Scripts::Units::PlayerUnitData>().SetDefinitions(MakeDefinitions(GameUnitKinds(), Side::Player));
    service("UnitProgressManager").AddComponent<Units::UnitProgressManager>();
    // The references to this service and the next three are kept because the texts and screens
    // they work on do not exist yet; their fields are filled further down.
    auto& upgrades = service("UnitUpgradeManagerView").AddComponent<Units::UnitUpgradeManagerView>();
    auto& screens = service("MenuPopupManager").AddComponent<Menu::MenuPopupManager>();
    auto& menu = service("MainMenuManager").AddComponent<Menu::MainMenuManager>();
    auto& chapters = service("ChapterManager").AddComponent<Chapters::ChapterManager>();
    // Its Start shows the home screen through the popup manager. That runs on the scene's first
    // frame, after this function has filled in the manager's screens.
    service("MenuOpening").AddComponent<MenuOpening>();

    // The screens, from what the store holds now (the player data reads the same level).
    const int level = std::max(1, PlayerPrefs::GetInt(Basic::SaveKeyStrings::PLAYER_LEVEL, 1));
    // Kept as stored, without a lower limit. WaveLine treats a negative index like 0, and the
    // label below limits it itself, so that -1 shows as wave 1 and 2 as wave 3.
    const int wave = PlayerPrefs::GetInt(Basic::SaveKeyStrings::CURRENT_WAVE_INDEX, 0);
    std::vector<UnitLookOnCard> cards, models;
    for (UnitType type : kListed) cards.push_back(LookOf(type));
    // The hero has no card in the list but does need a figure, so the models are the five listed
    // kinds plus the hero as a sixth.
    models = cards;
    models.push_back(LookOf(UnitType::Hero));
    Canvas& canvas = UIFactory::CreateCanvas("MenuCanvas");
    canvas.gameObject().AddComponent<MenuUI>();
    // Chapters are planned from the number of levels in the data and the player's level, so a
    // longer levels.json needs no change here. The level and wave texts are fixed at this point
    // and match the store as it was read above.
    MenuViews views = BuildMenuScreens(canvas.transform(), PlanChapters(static_cast<int>(GameLevels().size()), level), cards,
                                       models, "Level " + std::to_string(level), WaveLine(level, wave),
                                       "Level " + std::to_string(level) + " \u00B7 wave " + std::to_string(std::max(0, wave) + 1));

    // Sits on the canvas object and not under the services root, as it is made only once its two
    // texts exist.
    auto& currency = canvas.gameObject().AddComponent<Basic::CurrencyView>();
    currency.softCurrencyDisplayText = views.soft;
    currency.hardCurrencyDisplayText = views.hard;

    // From here on the views go to the services made earlier. A view added to the screens must be
    // assigned here too, or the service's field keeps its default.
    chapters.chapterTitleText = views.chapterTitle;
    chapters.levelText = views.levelText;
    chapters.chapterScrollWrapper = views.map;
    chapters.heroPointRectTransform = views.heroMarker;
    chapters.completedLevelSprite = views.completedLevelSprite;
    chapters.chapterItems = views.chapters;

    // These five fields are the screens that the popup manager switches between.
    screens.mainScreenPopup = views.mainScreen;
    screens.heroScreenPopup = views.heroScreen;
    screens.warriorScreenPopup = views.warriorScreen;
    screens.warriorsListScreenPopup = views.warriorsList;
    screens.loadingScreenPopup = views.loading;

    upgrades.nameText = views.unitName;
    upgrades.levelText = views.level;
    upgrades.damageText = views.damage;
    upgrades.healthText = views.health;
    upgrades.upgradePriceText = views.price;
    upgrades.expSlider = views.experience;
    // The figures made from the models list, hero included, go to the upgrade view.
    upgrades.unitObjectTypes = views.models;

    // Each card gets its own component with its own unit type, so one handler, ShowUnit, serves
    // every card. Bind is given the component and not the loop variable, so the link stays good
    // after the loop.
    for (const CardView& view : views.cards) {
        auto& card = view.card->AddComponent<Units::UI::UnitItemUI>();
        card.unitType = view.unitType;
        card.nameText = view.name;
        card.blockOverlay = view.lock;
        Bind(*view.button, card, &Units::UI::UnitItemUI::ShowUnit);
    }
    // Bind takes its type from both the object and the method, so the method must be declared in
    // the object's own class; one inherited from a base does not compile. It must also take no
    // arguments.
    Bind(*views.start, menu, &Menu::MainMenuManager::StartBattle);
    Bind(*views.mapTab, menu, &Menu::MainMenuManager::MapButton);
    Bind(*views.warriorsTab, menu, &Menu::MainMenuManager::WarriorsButton);
    Bind(*views.heroTab, menu, &Menu::MainMenuManager::HeroButton);
    Bind(*views.upgrade, upgrades, &Units::UnitUpgradeManagerView::ButtonUpgrade);

    // The back key: from a tab back to the map, the home screen (where it quits); nothing while
    // the battle loads.
    CloseOnBack(views.warriorsList, menu, &Menu::MainMenuManager::MapButton);
    CloseOnBack(views.warriorScreen, menu, &Menu::MainMenuManager::MapButton);
    // Given no handler, unlike the screens above, because the back key has nowhere to lead from
    // here.
    BlockBack(views.loading);
}

} // namespace GAME::Scenes
