// The treasure book: building it from the list and its file, drops by rarity, claiming by walking
// in, the found pop-up, and the file that holds exactly the listed treasures.
#include "Tessera/Scripts/Achievements/AchievementManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/SphereCollider.h"
#include "Support/TempFolder.h"
#include "Tessera/Scripts/Achievements/AchievementUIItem.h"
#include "Tessera/Scripts/Achievements/TreasureFoundUI.h"
#include "Tessera/Scripts/Achievements/TreasureObject.h"
#include "Tessera/Scripts/Basic/FileSystemIO.h"

namespace {

namespace fs = std::filesystem;
using namespace Tessera::Achievements;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;
using Tessera::Basic::FileSystemIO;

const Color kSceneTint{0.2f, 0.2f, 0.2f, 1.0f}; // the tint the scene gives icons and labels
// Both lists are indexed by the rarity's value: Common 0, Rare 1, Legendary 2, Epic 3, so Epic
// comes after Legendary here.
const std::vector<Color> kColors{Color::gray(), Color::blue(), Color::yellow(), Color::red()};
const std::vector<Color> kBackgrounds{Color::black(), Color{0, 0, 0.5f}, Color{0.5f, 0.5f, 0}, Color{0.5f, 0, 0}};
const Vector3 kTreasurePoint{5.0f, 2.0f, -3.0f};

// The smallest controller with a show flag: one state and no transitions, so tests read the flag
// itself with GetBool and not a state it leads to.
Engine::AnimatorControllerRef ShowSwitch() {
    return Engine::AnimatorController::Create(
        {.name = "panel", .parameters = {{.name = "show"}}, .layers = {{.name = "Base", .states = {{.name = "Idle"}}}}});
}

// Starts in the scene's tint, which differs from white, so a test can tell a label the code has
// whitened from one it left alone.
Engine::Text& Label(GameObject& parent, const std::string& name) {
    Engine::Text& text = Engine::GameObject::Create(name, &parent.transform()).AddComponent<Engine::Text>();
    text.color = kSceneTint;
    return text;
}

Engine::Image& Picture(GameObject& parent, const std::string& name) {
    Engine::Image& image = Engine::GameObject::Create(name, &parent.transform()).AddComponent<Engine::Image>();
    image.color = kSceneTint;
    return image;
}

// A reward of 0, the default, stands for none: the pop-up then hides its reward frame.
Treasure MakeTreasure(int id, TreasureRarity rarity, int reward = 0) {
    return Treasure{.title = "Treasure " + std::to_string(id), .id = id, .rarity = rarity, .sprite = nullptr, .rewardHardMoney = reward};
}

class AchievementManagerTest : public testing::Test {
protected:
    // Declared before the runtime, which is built from its path, and so destroyed after it: the
    // folder is still there while the runtime shuts down.
    TestSupport::TempFolder data;
    std::unique_ptr<Engine::Runtime> runtime = NewRuntime();
    // Owned by the runtime and set anew by each Build; stale once the runtime is replaced.
    GameObject* book = nullptr;
    TreasureFoundUI* popup = nullptr;

    // Every runtime shares the data folder, so a second one finds the first one's saves, and
    // starts from the same seed, so the random drops repeat from run to run.
    std::unique_ptr<Engine::Runtime> NewRuntime() {
        return std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.dataDir = data.path(), .seed = 11});
    }

    fs::path BookFile() const { return data.path() / "Saves/General/achievements.bsf"; }

    // With panelShown false the book's panel is built hidden, as a closed panel is.
    AchievementManager& Build(std::vector<Treasure> list, std::vector<Color> colors = kColors, bool panelShown = true) {
        // The scope lasts until Build returns, so everything below is wired before the manager
        // wakes, and callers can check the book at once without a Step.
        Engine::Runtime::BuildScope build(*runtime); // the manager wakes with its fields set
        GameObject& panel = runtime->CreateObject("book panel");
        panel.AddComponent<Engine::Animator>(ShowSwitch());
        book = &runtime->CreateObject("book entries", &panel.transform());
        panel.SetActive(panelShown);

        GameObject& found = runtime->CreateObject("found pop-up");
        popup = &found.AddComponent<TreasureFoundUI>();
        popup->animator = &found.AddComponent<Engine::Animator>(ShowSwitch());
        popup->titleText = &Label(found, "title");
        popup->rareText = &Label(found, "rarity");
        // The amount hangs under the frame, so switching the frame off takes the number with it.
        GameObject& frame = GameObject::Create("reward frame", &found.transform());
        popup->rewardWrapper = &frame;
        popup->rewardText = &Label(frame, "reward");
        popup->background = &Picture(found, "background");
        popup->borderImage = &Picture(found, "border");
        popup->rareBackground = &Picture(found, "rarity background");
        popup->icon = &Picture(found, "icon");

        GameObject& point = runtime->CreateObject("treasure point");
        point.transform().SetPosition(kTreasurePoint);

        auto& manager = runtime->CreateObject("achievements").AddComponent<AchievementManager>();
        // This animator belongs to the book's panel and answers ShowPopup and HidePopup; the
        // pop-up for a found treasure has its own.
        manager.popupAnimatorWrapper = panel.GetComponent<Engine::Animator>();
        manager.treasureFoundUI = popup;
        manager.treasurePoint = &point.transform();
        manager.achievementUIWrapper = &book->transform();
        manager.rareColors = std::move(colors);
        manager.rareColorBackground = kBackgrounds;
        manager.treasures = std::move(list);
        manager.achievementUIPrefab = Engine::MakeTemplate("book entry", [](GameObject& root) {
            auto& entry = root.AddComponent<AchievementUIItem>();
            entry.background = &Picture(root, "background");
            entry.borderImage = &Picture(root, "border");
            entry.rareBackground = &Picture(root, "rarity background");
            entry.iconImage = &Picture(root, "icon");
            entry.rareText = &Label(root, "rarity");
            entry.titleText = &Label(root, "title");
        });
        manager.treasurePrefab = Engine::MakeTemplate("treasure", [](GameObject& root) {
            root.AddComponent<Engine::SphereCollider>(0.5f).SetIsTrigger(true);
            root.AddComponent<TreasureObject>();
        });
        return manager;
    }

    // Reads the children in hierarchy order, which the tests compare with the list's order, and
    // reaches them on a hidden panel as well.
    std::vector<AchievementUIItem*> Entries() const {
        std::vector<AchievementUIItem*> entries;
        for (Engine::Transform* child : book->transform().children()) entries.push_back(child->gameObject().GetComponent<AchievementUIItem>());
        return entries;
    }

    std::vector<TreasureObject*> TreasuresOut() const { return runtime->FindObjectsOfType<TreasureObject>(); }

    // Where Load gives nothing, an empty list stands in, so a test that expects records fails on
    // the comparison and not on an empty optional.
    std::vector<TreasureSaveData> FileRecords() const {
        return FileSystemIO::Load<TreasureSaveData>(FileSystemIO::SaveFolder::General, "achievements.bsf").value_or(std::vector<TreasureSaveData>{});
    }
};

// The file's order is not the list's, 99 is not listed and 3 has no record, so claims must be
// matched by id, and a treasure without a record counts as unclaimed.
TEST_F(AchievementManagerTest, TheBookIsBuiltInListOrderWithTheClaimsOfTheFile) {
    (void)FileSystemIO::Save(std::vector<TreasureSaveData>{{2, true}, {99, true}, {1, false}}, FileSystemIO::SaveFolder::General,
                             "achievements.bsf");
    Build({MakeTreasure(1, TreasureRarity::Common), MakeTreasure(2, TreasureRarity::Epic), MakeTreasure(3, TreasureRarity::Legendary)});
    std::vector<AchievementUIItem*> entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    struct Expect {
        std::string title, rarity;
        Color color, background, label, icon;
    };
    // Treasure 1 is Common, which leaves its label in the scene's tint, and unclaimed, which
    // leaves its icon so. Treasure 3 has a white label for its rarity but a tinted icon, which
    // shows that the two depend on different things.
    const Expect expected[] = {
        {"Treasure 1", "Common", kColors[0], kBackgrounds[0], kSceneTint, kSceneTint},
        {"Treasure 2", "Epic", kColors[3], kBackgrounds[3], Color::white(), Color::white()}, // claimed in the file
        {"Treasure 3", "Legendary", kColors[2], kBackgrounds[2], Color::white(), kSceneTint},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(entries[i]->titleText->text, expected[i].title);
        EXPECT_EQ(entries[i]->rareText->text, expected[i].rarity);
        EXPECT_EQ(entries[i]->rareText->color, expected[i].label) << "white unless Common";
        EXPECT_EQ(entries[i]->borderImage->color, expected[i].color);
        EXPECT_EQ(entries[i]->rareBackground->color, expected[i].color);
        EXPECT_EQ(entries[i]->background->color, expected[i].background);
        EXPECT_EQ(entries[i]->iconImage->color, expected[i].icon) << "untinted once claimed";
    }
}

// The panel above the entries is inactive here, so filling them may not wait until they become
// active.
TEST_F(AchievementManagerTest, ABookBuiltHiddenStillFillsItsEntries) {
    Build({MakeTreasure(1, TreasureRarity::Rare), MakeTreasure(2, TreasureRarity::Common)}, kColors, false);
    std::vector<AchievementUIItem*> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->titleText->text, "Treasure 1");
    EXPECT_EQ(entries[1]->rareText->text, "Common");
}

TEST_F(AchievementManagerTest, TheFileRoundTripHoldsExactlyTheListedTreasures) {
    (void)FileSystemIO::Save(std::vector<TreasureSaveData>{{99, true}, {2, true}}, FileSystemIO::SaveFolder::General, "achievements.bsf");
    const std::vector<Treasure> list{MakeTreasure(1, TreasureRarity::Rare), MakeTreasure(2, TreasureRarity::Common),
                                     MakeTreasure(3, TreasureRarity::Epic)};
    AchievementManager& manager = Build(list);
    // Claiming writes the whole book, not only the claimed treasure: 2 keeps the claim it had in
    // the file, and 1 gets an unclaimed record.
    manager.ClaimTreasure(list[2]);
    EXPECT_EQ(FileRecords(), (std::vector<TreasureSaveData>{{1, false}, {2, true}, {3, true}})) << "99 is gone, the list order kept";

    // The next run reads the claims back.
    runtime = NewRuntime();
    // The first manager, with its book and pop-up, went with the old runtime; from here only what
    // this Build returns and sets may be used.
    AchievementManager& again = Build(list);
    EXPECT_EQ(again.SaveDataOf(3), TreasureSaveData(3, true));
    EXPECT_EQ(again.SaveDataOf(1), TreasureSaveData(1, false));
    EXPECT_EQ(Entries()[2]->iconImage->color, Color::white());
}

TEST_F(AchievementManagerTest, TreasuresDropByRarityOverManySeededDraws) {
    AchievementManager& manager = Build({});
    const std::pair<TreasureRarity, double> chances[] = {
        {TreasureRarity::Common, 0.064}, {TreasureRarity::Rare, 0.032}, {TreasureRarity::Legendary, 0.024}, {TreasureRarity::Epic, 0.016}};
    constexpr int kDraws = 40000;
    for (const auto& [rarity, chance] : chances) {
        SCOPED_TRACE(std::string(TreasureRarityName(rarity)));
        const Treasure treasure = MakeTreasure(1, rarity);
        int drops = 0;
        for (int i = 0; i < kDraws; ++i) drops += manager.TreasureWillSpawn(treasure);
        // For Common, 0.064 * 40000 gives 2560 drops with a standard deviation of about 49, so the
        // count may be off by 245; for Epic it is 640, off by 125 at most.
        const double expected = chance * kDraws;
        EXPECT_NEAR(drops, expected, 5.0 * std::sqrt(expected * (1.0 - chance))); // within five standard deviations
    }
}

TEST_F(AchievementManagerTest, AnAttemptRollsEveryTreasureOnceFromARandomStartAndDropsOneNearThePoint) {
    std::vector<Treasure> list;
    for (int id = 1; id <= 4; ++id) list.push_back(MakeTreasure(id, TreasureRarity::Common));
    AchievementManager& manager = Build(list);
    constexpr int kAttempts = 2000;
    std::map<int, int> dropsById;
    int drops = 0;
    for (int i = 0; i < kAttempts; ++i) {
        manager.TryToSpawnTreasure();
        std::vector<TreasureObject*> out = TreasuresOut();
        if (out.empty()) continue;
        ASSERT_EQ(out.size(), 1u);
        ++drops;
        const Vector3 at = out[0]->transform().position();
        EXPECT_LE(std::fabs(at.x - kTreasurePoint.x), 10.0f);
        EXPECT_LE(std::fabs(at.z - kTreasurePoint.z), 10.0f);
        // Only x and z are scattered, by at most 10; the height is the point's own.
        EXPECT_EQ(at.y, kTreasurePoint.y);
        const Treasure dropped = *out[0]->treasure();
        ++dropsById[dropped.id];
        manager.TryToSpawnTreasure(); // one out already: nothing more
        EXPECT_EQ(TreasuresOut().size(), 1u);
        manager.ClaimTreasure(dropped);
        // Removed at once, since a treasure still out would keep the next attempt from dropping
        // one. Claimed treasures go on dropping: four ids could not otherwise reach the hundreds
        // of drops expected below.
        runtime->DestroyImmediate(out[0]->gameObject());
    }
    // Each treasure rolls once per attempt: some treasure drops with 1 - (1 - 0.064)^4.
    const double chance = 1.0 - std::pow(1.0 - 0.064, 4);
    // 1 - 0.936^4 is about 0.232, so 2000 attempts should give about 465 drops, within 94 either
    // way.
    EXPECT_NEAR(drops, chance * kAttempts, 5.0 * std::sqrt(kAttempts * chance * (1.0 - chance)));
    // Half of an even share either way: with 465 drops, each treasure has to come to between 58
    // and 174.
    for (int id = 1; id <= 4; ++id) EXPECT_NEAR(dropsById[id], drops / 4.0, drops / 8.0) << "treasure " << id;
}

TEST_F(AchievementManagerTest, ThePlayerWalkingIntoADroppedTreasureClaimsItOthersDoNot) {
    AchievementManager& manager = Build({MakeTreasure(7, TreasureRarity::Epic, 25)});
    // An Epic drops on 0.016 of its rolls, so at one roll a frame 1000 frames all miss with a
    // chance of about one in ten million; the limit keeps a dead key from looping forever.
    for (int frame = 0; frame < 1000 && TreasuresOut().empty(); ++frame) {
        runtime->input().QueueKeyPress(Engine::KeyCode::S); // the developer key
        runtime->Step(0.02f);
    }
    std::vector<TreasureObject*> out = TreasuresOut();
    ASSERT_EQ(out.size(), 1u);
    // A handle rather than a pointer, because it turns false when the object is destroyed; the
    // checks below rely on that.
    Engine::Handle<GameObject> treasure = &out[0]->gameObject();

    // The cart gets the same controller and the same place as the player below and lacks only the
    // tag, so the tag alone decides the claim.
    GameObject& cart = runtime->CreateObject("cart");
    cart.AddComponent<Engine::CharacterController>();
    cart.transform().SetPosition(treasure->transform().position());
    runtime->Step(0.02f);
    EXPECT_TRUE(treasure) << "a collider not tagged Player claims nothing";
    EXPECT_TRUE(manager.treasureOut());

    GameObject& player = runtime->CreateObject("player");
    player.SetTag("Player");
    player.AddComponent<Engine::CharacterController>();
    player.transform().SetPosition(treasure->transform().position());
    runtime->Step(0.02f);
    EXPECT_FALSE(treasure);
    EXPECT_FALSE(manager.treasureOut());
    // One claim reaches several places: no treasure counts as out any more, the pop-up shows
    // title, reward and colours, the book's icon loses its tint, and the file has the record.
    EXPECT_EQ(popup->titleText->text, "Treasure 7");
    EXPECT_EQ(popup->rewardText->text, "25");
    EXPECT_TRUE(popup->rewardWrapper->activeSelf());
    EXPECT_EQ(popup->borderImage->color, kColors[3]);
    EXPECT_EQ(popup->background->color, kBackgrounds[3]);
    EXPECT_TRUE(popup->animator->GetBool("show"));
    EXPECT_EQ(Entries()[0]->iconImage->color, Color::white());
    EXPECT_EQ(FileRecords(), (std::vector<TreasureSaveData>{{7, true}}));

    manager.ShowPopup();
    EXPECT_TRUE(manager.popupAnimatorWrapper->GetBool("show"));
    manager.HidePopup();
    EXPECT_FALSE(manager.popupAnimatorWrapper->GetBool("show"));
}

TEST_F(AchievementManagerTest, TheFoundPopUpFramesOnlyARewardAndLeavesACommonLabelsColourAsItIs) {
    Build({});
    popup->Show(MakeTreasure(1, TreasureRarity::Common), kColors[0], kBackgrounds[0]);
    EXPECT_EQ(popup->rareText->color, kSceneTint);
    EXPECT_FALSE(popup->rewardWrapper->activeSelf());
    popup->Show(MakeTreasure(2, TreasureRarity::Rare, 3), kColors[1], kBackgrounds[1]);
    EXPECT_EQ(popup->rareText->color, Color::white());
    EXPECT_TRUE(popup->rewardWrapper->activeSelf());
    // Show sets the label's colour only for a rarity other than Common, and the amount only with a
    // reward, so a pop-up used again keeps both from the treasure before.
    popup->Show(MakeTreasure(3, TreasureRarity::Common), kColors[0], kBackgrounds[0]);
    EXPECT_EQ(popup->rareText->text, "Common");
    EXPECT_EQ(popup->rareText->color, Color::white()) << "kept from the Rare treasure before";
    EXPECT_FALSE(popup->rewardWrapper->activeSelf());
    EXPECT_EQ(popup->rewardText->text, "3") << "the reward text is left as it was";
    popup->Hide();
    EXPECT_FALSE(popup->treasure());
    EXPECT_FALSE(popup->animator->GetBool("show"));
}

TEST_F(AchievementManagerTest, ABrokenBookFileStartsUnclaimedWithOneLogLineAndTheNextClaimRewritesIt) {
    fs::create_directories(BookFile().parent_path());
    std::ofstream(BookFile(), std::ios::binary) << "not a stream";
    // Set up before Build, which is when the file is read and the line is logged.
    Engine::LogCapture log;
    const std::vector<Treasure> list{MakeTreasure(1, TreasureRarity::Common)};
    AchievementManager& manager = Build(list);
    EXPECT_EQ(manager.SaveDataOf(1), TreasureSaveData(1, false));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("cannot be loaded"));
    manager.ClaimTreasure(list[0]);
    EXPECT_EQ(FileRecords(), (std::vector<TreasureSaveData>{{1, true}}));
}

TEST_F(AchievementManagerTest, AnIdListedTwiceStopsTheBook) {
    Engine::LogCapture log;
    AchievementManager& manager = Build({MakeTreasure(4, TreasureRarity::Common), MakeTreasure(4, TreasureRarity::Rare)});
    EXPECT_TRUE(log.Contains("treasure id 4 is listed twice"));
    EXPECT_TRUE(Entries().empty());
    // Were the book working, the Common treasure alone would miss 200 times in a row with a chance
    // of 0.936^200, about two in a million, so an empty scene means that drops are stopped.
    for (int i = 0; i < 200; ++i) manager.TryToSpawnTreasure();
    EXPECT_TRUE(TreasuresOut().empty());
}

TEST_F(AchievementManagerTest, AnEmptyListMakesAnEmptyBookThatNeverDrops) {
    AchievementManager& manager = Build({});
    EXPECT_TRUE(Entries().empty());
    // With no treasures there is no start to pick at random, and an attempt has to end without a
    // drop.
    for (int i = 0; i < 200; ++i) manager.TryToSpawnTreasure();
    EXPECT_TRUE(TreasuresOut().empty());
    EXPECT_FALSE(fs::exists(BookFile()));
}

TEST_F(AchievementManagerTest, ARarityWithoutColoursIsShownWhiteWithOneLogLine) {
    Engine::LogCapture log;
    std::vector<Treasure> list{MakeTreasure(1, TreasureRarity::Epic), MakeTreasure(2, TreasureRarity::Epic)};
    AchievementManager& manager = Build(list, {Color::gray(), Color::blue()}); // none for Epic (3)
    // Epic's index 3 lies past the two colours given. Both treasures meet the same gap, yet it is
    // logged once.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(Entries()[0]->borderImage->color, Color::white());
    manager.ClaimTreasure(list[0]);
    EXPECT_EQ(popup->borderImage->color, Color::white());
}

} // namespace
