// The layers' include direction: the rules on single includes, the reader on a small tree, and
// the project's own source tree, which must break none of them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Layers/IncludeRules.h"
#include "Support/TempDir.h"

namespace {

using Layers::BrokenRule;

// Each case gives one include and a fragment of what BrokenRule must say of it. The rest of a
// message can be reworded freely, but several fragments carry row numbers, so moving a module to
// another row of the engine table means mending its cases here.
TEST(IncludeRules, AllowDownwardIncludesAndNameEveryOtherBreak) {
    struct Case {
        const char* file;
        const char* target;
        const char* broken; // a part of the rule's words, or null when allowed
    };
    // The allowed cases pass for different reasons. UI to Rendering goes from row 5 down to row 4;
    // Rendering to Rendering stays in one module; Serialization to Storage stays on row 2, which
    // names that pair, while the reverse is refused because the pair has a direction. app/main.cpp
    // lies in no layer, so no rule binds it. Engine/Loose.h has two path parts, enough to count as
    // Engine but too few to name a module.
    const Case cases[] = {
        {"Engine/UI/Canvas.cpp", "Engine/Rendering/IDrawable.h", nullptr},
        {"Engine/Rendering/Graphics.cpp", "Engine/Rendering/Screen.h", nullptr},
        {"Engine/Window/WindowApp.cpp", "Engine/UI/EventSystem.h", nullptr},
        {"Engine/Core/Runtime.cpp", "Engine/Storage/KeyValueStore.h", nullptr},
        {"Engine/Serialization/Writer.cpp", "Engine/Storage/Files.h", nullptr},
        {"Tessera/Scripts/Wallet/Wallet.h", "Engine/Core/Component.h", nullptr},
        {"GAME/Scripts/Shop/Shop.cpp", "Tessera/Scripts/Basic/Formatters.h", nullptr},
        {"GAME/Scripts/Shop/Shop.cpp", "Engine/UI/Text.h", nullptr},
        {"app/main.cpp", "GAME/Scenes/Scenes.h", nullptr},
        {"Engine/Rendering/FrameBuilder.cpp", "Engine/UI/Canvas.h", "Rendering (row 4) includes UI (row 5)"},
        {"Engine/Core/Runtime.h", "Engine/Tween/TweenSystem.h", "Core (row 3) includes Tween (row 4)"},
        {"Engine/Math/Vector3.h", "Engine/Core/Object.h", "Math (row 1) includes Core (row 3)"},
        {"Engine/Physics/World.cpp", "Engine/Physics2D/Contacts.h", "Physics includes Physics2D, both on row 4"},
        {"Engine/Storage/Files.cpp", "Engine/Serialization/Writer.h", "Storage includes Serialization, both on row 2"},
        {"Engine/Core/Runtime.cpp", "Tessera/Scripts/Basic/Formatters.h", "Engine never includes Tessera"},
        {"Engine/UI/Text.cpp", "GAME/Scripts/Units/UnitBase.h", "Engine never includes GAME"},
        {"Tessera/Scripts/UI/Bar.cpp", "GAME/Scripts/UI/Popup.h", "Tessera never includes GAME"},
        {"Engine/Gizmo/Grid.cpp", "Engine/Math/Vector3.h", "module Gizmo has no row"},
        {"Engine/Core/Runtime.cpp", "Engine/Gizmo/Grid.h", "module Gizmo has no row"},
        {"Engine/Loose.h", "Engine/Math/Vector3.h", "not in Engine/ itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.target);
        std::optional<std::string> rule = BrokenRule(c.file, c.target);
        if (!c.broken) {
            EXPECT_EQ(rule, std::nullopt);
        } else {
            // ASSERT, since the next line reads through the optional.
            ASSERT_TRUE(rule.has_value());
            EXPECT_NE(rule->find(c.broken), std::string::npos) << *rule;
        }
    }
}

// Makes the parent folders first, because an ofstream creates none. The stream is a temporary, so
// the text is flushed and closed by the end of the statement, before CheckTree reads it.
void Write(const TestSupport::TempDir& root, const std::string& file, const std::string& text) {
    std::filesystem::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
}

TEST(IncludeRules, TheReaderFindsEachBreakByFileAndLineAndSkipsWhatIsNotCode) {
    TestSupport::TempDir root;
    Write(root, "Engine/UI/Canvas.h", "#pragma once\n");
    Write(root, "Engine/Core/Runtime.cpp",
          "// Runtime.\n"
          "#include \"Engine/Core/Runtime.h\"\n"
          "#include <vector>\n"
          "#include <box2d/box2d.h>\n"
          "// #include \"Engine/UI/Canvas.h\"\n"
          "/* an old include:\n"
          "#include \"Engine/UI/Canvas.h\"\n"
          "*/\n"
          "  #  include \"../UI/Canvas.h\"\n"      // line 9: found beside the file
          "#include <GAME/Scenes/Scenes.h>\n"     // line 10
          "const char* s = \"/* not a comment\";\n"
          "#include \"Engine/UI/Canvas.h\" // the real one\n"); // line 12
    Write(root, "GAME/Scenes/Demo.cpp", "#include \"Local.h\"\n#include \"Engine/UI/Canvas.h\"\n");
    Write(root, "GAME/Scenes/Local.h", "#pragma once\n");
    Write(root, "app/main.cpp", "#include \"GAME/Scenes/Demo.h\"\n"); // outside the layers: not read
    Write(root, "Engine/Core/notes.txt", "#include \"GAME/Scenes/Demo.h\"\n");

    Layers::TreeReport report = Layers::CheckTree(root.path());
    EXPECT_EQ(report.files, 4);
    EXPECT_EQ(report.includes, 6) << "the layers' own headers only";
    ASSERT_EQ(report.violations.size(), 3u);
    const Layers::Violation& relative = report.violations[0];
    EXPECT_EQ(relative.file, "Engine/Core/Runtime.cpp");
    EXPECT_EQ(relative.line, 9);
    // The path stays as the source wrote it, though the rule was checked against
    // Engine/UI/Canvas.h.
    EXPECT_EQ(relative.include, "../UI/Canvas.h");
    EXPECT_EQ(report.violations[1].line, 10);
    EXPECT_NE(report.violations[1].rule.find("Engine never includes GAME"), std::string::npos);
    EXPECT_EQ(report.violations[2].line, 12);
    EXPECT_EQ(Layers::Describe(report.violations[2]),
              "Engine/Core/Runtime.cpp:12: #include \"Engine/UI/Canvas.h\": Core (row 3) includes UI (row 5): a module "
              "includes only modules on rows below its own");
}

TEST(IncludeRules, TheSourceTreeIncludesOnlyDownwards) {
    Layers::TreeReport report = Layers::CheckTree(SKIRMISH_SOURCE_DIR);
    // A wrong root would look like a tree without breaks, since CheckTree skips layer folders that
    // are missing; the two lower bounds rule that out.
    ASSERT_GT(report.files, 100) << "the source tree at " << SKIRMISH_SOURCE_DIR;
    ASSERT_GT(report.includes, 500);
    std::string list;
    for (const Layers::Violation& v : report.violations) list += "\n  " + Layers::Describe(v);
    EXPECT_TRUE(report.violations.empty()) << report.violations.size() << " includes against the layers' direction:" << list;
}

} // namespace
