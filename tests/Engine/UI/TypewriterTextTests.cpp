// The typewriter animator and the rich-text markup it respects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/RichText.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TypewriterText.h"

using namespace Engine;

namespace {

// Checks the markup parser and the typewriter that reveals a Text letter by letter. RichText
// removes the tags it knows and counts the letters left over, while a malformed or unknown tag
// stays in the text and counts in full. The typewriter puts the whole string into the Text at once
// and then raises maxVisibleCharacters as frames pass, where -1 means no limit. The fixture's
// steps of 0.1 s at ten letters per second reveal one letter per frame.
TEST(RichText, ParsesKnownTagsAndKeepsEverythingElseAsText) {
    struct Case {
        const char* text;
        const char* shown;
        int letters;
    };
    const Case cases[] = {
        {"plain", "plain", 5},
        {"<b>bold</b> and <i>it</i>", "bold and it", 11},
        {"Earn <color=#FF2FAB>1,000</color>", "Earn 1,000", 10},
        {"<color=red>a<color=#00FF0080>b</color>c</color>", "abc", 3},
        {"<size=50%>small</size><size=20>x</size>", "smallx", 6},
        {"a < b > c", "a < b > c", 9},              // not a tag
        {"<unknown>x</unknown>", "<unknown>x</unknown>", 20},
        {"<color=nope>x", "<color=nope>x", 13},      // malformed value: text
        {"<b>unclosed", "unclosed", 8},
        {"é★<b>ü</b>", "é★ü", 3},                   // letters are code points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::Strip(c.text), c.shown);
        EXPECT_EQ(RichText::VisibleLength(c.text), c.letters);
    }
    std::vector<TextRun> runs = RichText::Parse("<b>A</b><color=#FF0000>B</color>", true);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[1].bold);
    ASSERT_TRUE(runs[1].color);
    EXPECT_EQ(*runs[1].color, Color::red());
    EXPECT_EQ(RichText::Parse("<b>x</b>", false).front().text, "<b>x</b>") << "rich text off keeps tags as letters";
}

struct TypewriterFixture : ::testing::Test {
    Runtime runtime;
    Text* text = nullptr;
    TypewriterText* typewriter = nullptr;
    int showed = 0;

    void SetUp() override {
        // The Text and the typewriter share one object, because ShowText throws when it finds no
        // Text.
        GameObject& go = runtime.CreateObject("Bubble");
        text = &go.AddComponent<Text>();
        typewriter = &go.AddComponent<TypewriterText>();
        typewriter->lettersPerSecond = 10.0f;
        // Counts the reports, so a test can tell one from none or from a repeat.
        typewriter->onTextShowed.AddListener([this] { ++showed; });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(0.1f);
    }
};

TEST_F(TypewriterFixture, TypesOneLetterPerTickAndReportsTheEndOnce) {
    typewriter->ShowText("Hello");
    EXPECT_EQ(text->text, "Hello") << "the text is replaced at once";
    EXPECT_EQ(text->maxVisibleCharacters, 0);
    EXPECT_TRUE(typewriter->isShowing());
    std::vector<int> visible;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        visible.push_back(text->maxVisibleCharacters);
    }
    EXPECT_EQ(visible, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(showed, 0);
    // The fifth letter ends the text: the limit becomes -1 instead of 5, and the event fires in
    // the same frame.
    Frames(1);
    EXPECT_FALSE(typewriter->isShowing());
    EXPECT_EQ(text->maxVisibleCharacters, -1) << "all shown";
    EXPECT_EQ(showed, 1);
    Frames(5);
    EXPECT_EQ(showed, 1) << "reported once";
}

TEST_F(TypewriterFixture, SkipShowsAllAtOnceAndANewTextStartsOver) {
    typewriter->ShowText("A long line");
    Frames(2);
    typewriter->SkipTypewriter();
    EXPECT_EQ(text->maxVisibleCharacters, -1);
    // A skip reports the end just as typing to the last letter does.
    EXPECT_EQ(showed, 1);
    typewriter->SkipTypewriter();
    EXPECT_EQ(showed, 1) << "skipping a shown text does nothing";

    typewriter->ShowText("Next");
    EXPECT_EQ(text->text, "Next");
    Frames(1);
    EXPECT_EQ(text->maxVisibleCharacters, 1);
    // Replaces "Next" after one letter. The count starts again from zero, otherwise the next frame
    // would show 2, and the text cut short is not reported.
    typewriter->ShowText("Other");
    Frames(1);
    EXPECT_EQ(text->maxVisibleCharacters, 1) << "a press during typing restarts with the new line";
    EXPECT_EQ(showed, 1);
}

TEST_F(TypewriterFixture, TagsAreNeverTypedOnlyLettersCount) {
    typewriter->ShowText("<color=#FF0000>Hi</color>!");
    EXPECT_EQ(text->text, "<color=#FF0000>Hi</color>!") << "tags stay whole in the string";
    // The limit counts letters after the tags are taken out, so the letters here are H, i and the
    // exclamation mark.
    Frames(1);
    EXPECT_EQ(text->maxVisibleCharacters, 1) << "the first tick shows H, not '<'";
    Frames(1);
    EXPECT_EQ(text->maxVisibleCharacters, 2);
    Frames(1);
    EXPECT_EQ(showed, 1) << "three letters take three ticks";
}

TEST_F(TypewriterFixture, FollowsGameTimeUnlessToldToUseRealTime) {
    typewriter->ShowText("abcd");
    // At scale zero the game's frame time is zero, so steps pass without revealing a letter.
    runtime.time().timeScale = 0.0f;
    Frames(3);
    EXPECT_EQ(text->maxVisibleCharacters, 0) << "paused with the game";
    // Switches the clock in the middle of a text. The three paused frames are not made up for: two
    // more frames show 2 letters, not 5.
    typewriter->useUnscaledTime = true;
    Frames(2);
    EXPECT_EQ(text->maxVisibleCharacters, 2);
}

TEST(Typewriter, WithoutATextItReportsTheMistake) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("Lonely");
    auto& typewriter = go.AddComponent<TypewriterText>();
    // The component can be added without a Text; the error comes when a text is to be shown.
    EXPECT_THROW(typewriter.ShowText("x"), std::logic_error);
}

} // namespace
