// The pop-up stack and the game manager's back key: the pop-up opened last closes first, blocked
// and non-closable pop-ups, duplicates, the middle of the stack, and destroyed entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Tessera/Scripts/Basic/GameManager.h"
#include "Tessera/Scripts/UI/PopUpBase.h"

using Tessera::UI::PopUpBase;

namespace {

// Notes its preparation steps as "<name>.BeforeShow" / "<name>.BeforeHide".
class Window : public PopUpBase {
public:
    // The journal is held by reference, so several windows can write into one list and a test can
    // check the order of steps across them. It must outlive any call to the hooks below.
    Window(std::vector<std::string>& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    // Reads the animator parameter that Show and Hide switch, and counts a window without an
    // animator as not shown.
    bool shown() const { return animator() && animator()->GetBool(ShowValue); }

protected:
    void BeforeShow() override { _journal.push_back(_name + ".BeforeShow"); }
    void BeforeHide() override { _journal.push_back(_name + ".BeforeHide"); }

private:
    std::vector<std::string>& _journal;
    std::string _name;
};

class PopUpStack : public testing::Test {
protected:
    // The stack is static and so outlives each test's runtime. Clearing it on both sides keeps
    // entries for objects of an earlier test from changing what the back key does in the next one.
    void SetUp() override { PopUpBase::ClearPopUpQueue(); }
    void TearDown() override { PopUpBase::ClearPopUpQueue(); }

    // The flag is set after the component is added but before any Show, which is when it decides
    // whether the pop-up goes on the stack.
    Window& Make(const std::string& name, bool backClosable = true) {
        Engine::GameObject& go = runtime.CreateObject(name);
        Window& window = go.AddComponent<Window>(journal, name);
        window.hideOnAndroidBack = backClosable;
        return window;
    }
    // One frame in which the back key goes down.
    void Back() {
        // The press has to be queued before the step, because the manager reacts to it during that
        // frame. Tests can therefore check the result as soon as Back returns.
        runtime.input().QueueKeyPress(Engine::KeyCode::Escape);
        runtime.Step(1.0f / 60);
    }

    // Declared before the manager, whose initializer creates its object in this runtime; members
    // are initialized in declaration order.
    Engine::Runtime runtime;
    Tessera::Basic::GameManager& manager = runtime.CreateObject("GameManager").AddComponent<Tessera::Basic::GameManager>();
    std::vector<std::string> journal;
};

TEST_F(PopUpStack, TheBackKeyHidesTheLastOpenedPopUpFirstAndQuitsOnceNoneIsOpen) {
    Window& a = Make("A");
    Window& b = Make("B");
    a.Show();
    b.Show();
    EXPECT_TRUE(a.shown());
    EXPECT_TRUE(b.shown());
    EXPECT_EQ(PopUpBase::GetLastOpenedPopUp(), &b);

    Back();
    EXPECT_FALSE(b.shown());
    EXPECT_TRUE(a.shown()) << "only the last opened one";
    EXPECT_FALSE(runtime.quitRequested());
    // The press that closes the last pop-up must not quit as well. Quitting takes one more press,
    // made on an empty stack.
    Back();
    EXPECT_FALSE(a.shown());
    EXPECT_FALSE(runtime.quitRequested());
    Back();
    EXPECT_TRUE(runtime.quitRequested()) << "the stack is empty";
    // The back key goes through the same preparation step as a direct Hide, and each step runs
    // exactly once per window.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.BeforeShow", "B.BeforeShow", "B.BeforeHide", "A.BeforeHide"}));
}

TEST_F(PopUpStack, APopUpThatIsNotBackClosableOpensAndClosesButTheBackKeyPassesItBy) {
    Window& a = Make("A");
    Window& fixed = Make("Fixed", false);
    a.Show();
    fixed.Show();
    EXPECT_TRUE(fixed.shown());
    // The fixed pop-up was shown later but never went on the stack, so the top is still A.
    EXPECT_EQ(PopUpBase::GetLastOpenedPopUp(), &a);
    Back();
    EXPECT_FALSE(a.shown());
    EXPECT_TRUE(fixed.shown());
    Back();
    EXPECT_TRUE(runtime.quitRequested()) << "with only a fixed pop-up open";
    // A direct Hide works even though this pop-up has no stack entry to remove.
    fixed.Hide();
    EXPECT_FALSE(fixed.shown());
}

TEST_F(PopUpStack, ABlockedPopUpIgnoresEveryHideAndStopsTheBackKeyUntilTheBlockIsLifted) {
    Window& a = Make("A");
    Window& blocked = Make("Blocked");
    a.Show();
    blocked.Show();
    blocked.BlockBackButton(true);
    // The block covers direct calls too, not just the key. The two presses that follow check that
    // a blocked top neither lets the key through to A below nor lets it count as a quit.
    blocked.Hide();
    Back();
    Back();
    EXPECT_TRUE(blocked.shown());
    EXPECT_TRUE(a.shown()) << "the back key does nothing at all";
    EXPECT_FALSE(runtime.quitRequested());
    EXPECT_EQ(PopUpBase::GetLastOpenedPopUp(), &blocked);
    // There is no "Blocked.BeforeHide" here, so a refused hide stops before the preparation step,
    // not halfway through closing.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.BeforeShow", "Blocked.BeforeShow"}));

    blocked.BlockBackButton(false);
    Back();
    EXPECT_FALSE(blocked.shown());
    EXPECT_EQ(PopUpBase::GetLastOpenedPopUp(), &a);
}

// Written bottom to top, the stack goes a, b, a; then b, a after the first hide; b, a, c after c
// opens; a, c once b leaves the middle; and finally a alone. The last b.Hide() finds no entry, so
// the count stays at 1.
TEST_F(PopUpStack, ShowingTwiceStacksTwiceAndAHideTakesTheEarliestEntryWhereverItIs) {
    Window& a = Make("A");
    Window& b = Make("B");
    Window& c = Make("C");
    a.Show();
    b.Show();
    a.Show();
    EXPECT_EQ(PopUpBase::openedPopUpCount(), 3u);
    a.Hide(); // the first entry goes; the later one stays on top
    EXPECT_EQ(PopUpBase::openedPopUpCount(), 2u);
    EXPECT_EQ(PopUpBase::GetLastOpenedPopUp(), &a);
    c.Show();
    b.Hide(); // from the middle: a and c keep their order
    EXPECT_EQ(PopUpBase::GetLastOpenedPopUp(), &c);
    c.Hide();
    EXPECT_EQ(PopUpBase::GetLastOpenedPopUp(), &a);
    b.Hide(); // not on the stack any more: nothing to take
    EXPECT_EQ(PopUpBase::openedPopUpCount(), 1u);
}

TEST_F(PopUpStack, ClearingForgetsTheOrderAndLeavesEveryPopUpAsItWas) {
    Window& a = Make("A");
    Window& b = Make("B");
    a.Show();
    b.Show();
    b.Hide();
    // Only the entries are dropped. No pop-up is shown or hidden by this, so A stays open but can
    // no longer be reached by the back key, and the next press quits.
    PopUpBase::ClearPopUpQueue();
    EXPECT_EQ(PopUpBase::GetLastOpenedPopUp(), nullptr);
    EXPECT_TRUE(a.shown());
    EXPECT_FALSE(b.shown());
    Back();
    EXPECT_TRUE(a.shown());
    EXPECT_TRUE(runtime.quitRequested());
}

TEST_F(PopUpStack, ADestroyedPopUpOnTopReadsAsAnEmptyStackUntilItIsCleared) {
    Window& a = Make("A");
    Window& gone = Make("Gone");
    a.Show();
    gone.Show();
    runtime.Destroy(gone.gameObject());
    // The step lets the destruction finish. The entry then remains in the count but reads as null.
    runtime.Step(1.0f / 60);
    EXPECT_EQ(PopUpBase::GetLastOpenedPopUp(), nullptr);
    EXPECT_EQ(PopUpBase::openedPopUpCount(), 2u) << "the entry stays";
    // A lies below the dead entry and is not looked for: the null top is taken as nothing open, so
    // the key quits and leaves A shown.
    Back();
    EXPECT_TRUE(runtime.quitRequested());
    EXPECT_TRUE(a.shown());
}

// No animator is added here by hand; adding the pop-up alone must supply one together with its
// parameter. The test does not use the fixture, so it clears the shared stack itself at the end.
TEST(PopUp, GetsAnAnimatorWithTheShowParameterWhenItsObjectHasNone) {
    Engine::Runtime runtime;
    std::vector<std::string> journal;
    Engine::GameObject& go = runtime.CreateObject("PopUp");
    Window& window = go.AddComponent<Window>(journal, "W");
    Engine::Animator* animator = go.GetComponent<Engine::Animator>();
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasParameter("Show"));
    // The hash and the name must lead to the same parameter, since Window::shown() looks it up by
    // hash and this test by name.
    EXPECT_EQ(PopUpBase::ShowValue, Engine::Animator::StringToHash("Show"));
    window.Show();
    EXPECT_TRUE(animator->GetBool("Show"));
    window.Hide();
    EXPECT_FALSE(animator->GetBool("Show"));
    PopUpBase::ClearPopUpQueue();
}

TEST(GameManager, AsksForItsFrameRateAndHandsOutTheMainCamera) {
    Engine::Runtime runtime;
    Tessera::Basic::GameManager* manager = nullptr;
    Engine::Camera* camera = nullptr;
    {
        Engine::Runtime::BuildScope build(runtime); // the fields are set before it wakes
        manager = &runtime.CreateObject("GameManager").AddComponent<Tessera::Basic::GameManager>();
        camera = &runtime.CreateObject("Main Camera").AddComponent<Engine::Camera>();
        manager->targetFrameRate = 30;
        manager->mainCamera = camera;
    }
    // Checked after the scope has closed, because the manager passes its frame rate on when it
    // wakes. The value is read from static application state, not from the manager's own field.
    EXPECT_EQ(Engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(manager->GetMainCamera(), camera);
}

} // namespace
