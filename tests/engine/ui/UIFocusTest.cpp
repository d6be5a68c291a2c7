/*
 * Drives the UI focus with controller, keyboard and mouse events and reads back which element
 * holds it. Events are fed to the input subsystem and take effect when a frame runs, so each
 * helper feeds and then steps the engine. The focus is hidden until a controller or navigation key
 * is used, and mouse movement hides it again. The steps within a test build on one another, since
 * each starts from the focus the last one left.
 */
#include "engine/ui/UIFocus.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSubsystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

class UIFocusTest : public ::testing::Test {
protected:
    // The screen matches the canvases' reference resolution, so one canvas unit is one pixel. The
    // size is static and outlives the fixture, so the destructor sets it back for later tests.
    UIFocusTest() { Screen::SetSize(800, 600); }
    ~UIFocusTest() override { Screen::SetSize(1280, 720); }
    Engine eng;
    InputSubsystem& input = eng.Get<InputSubsystem>();

    GameObject& MakeCanvas(int sortOrder) {
        GameObject& go = eng.scenes().activeScene().Create("Canvas");
        go.AddComponent<UIRect>();
        Canvas& c = go.AddComponent<Canvas>();
        c.referenceResolution = {800, 600};
        c.sortOrder = sortOrder;
        return go;
    }
    template <class T = Button>
    T& Make(GameObject& parent, const char* name, Vector2 pos, Vector2 size = {100, 50}) {
        GameObject& go = eng.scenes().activeScene().Create(name);
        go.transform().SetParent(&parent.transform(), false);
        UIRect& r = go.AddComponent<UIRect>();
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        Image& image = go.AddComponent<Image>();
        // Each element already has an Image, so asking for one returns that instead of adding a
        // second. The test must be constexpr: in a plain if, both returns would have to fit T&,
        // and an Image is no Button.
        if constexpr (std::is_same_v<T, Image>)
            return image;
        else
            return go.AddComponent<T>();
    }
    void Press(PadControl c) {
        // Press and release get a frame each. The control is up again at the end, so the next call
        // counts as a new press.
        input.Feed(RawInputEvent::PadButton(static_cast<int>(c), true));
        eng.Frame(1.0 / 60.0);
        input.Feed(RawInputEvent::PadButton(static_cast<int>(c), false));
        eng.Frame(1.0 / 60.0);
    }
    void Key(const char* name) {
        input.Feed(RawInputEvent::KeyDown(name));
        eng.Frame(1.0 / 60.0);
        input.Feed(RawInputEvent::KeyUp(name));
        eng.Frame(1.0 / 60.0);
    }
    // A column of three buttons (the middle one counts its clicks) and one beside the
    // middle one, a little higher.
    void Column(int& clicks) {
        GameObject& canvas = MakeCanvas(0);
        Make(canvas, "Top", {0, 150});
        Make(canvas, "Middle", {0, 0}).onClick.AddListener([&clicks] { ++clicks; });
        Make(canvas, "Bottom", {0, -150});
        // With a height of 50 its top edge is at 10 + 25 = 35, against 25 for Middle. That puts it
        // before Middle in reading order.
        Make(canvas, "Right", {250, 10});
        eng.Frame(1.0 / 60.0);
    }
    std::string Focused() {
        // No focus gives a null pointer, reported as "-".
        const Selectable* s = eng.Get<UISystem>().focus().focused();
        return s ? s->gameObject().name() : "-";
    }
};

TEST_F(UIFocusTest, TheDpadMovesInScreenOrderAndWrapsAndAClicks) {
    int clicks = 0;
    Column(clicks);
    EXPECT_EQ(Focused(), "-") << "no focus until the controller is used";
    struct Step {
        PadControl press;
        const char* want;
    };
    const Step steps[] = {
        {PadControl::DPadDown, "Top"},  // the first press shows it, first in reading order
        {PadControl::DPadDown, "Middle"}, {PadControl::DPadRight, "Right"},
        {PadControl::DPadLeft, "Middle"}, {PadControl::DPadDown, "Bottom"},
        {PadControl::DPadDown, "Top"},  // wraps
        {PadControl::DPadUp, "Bottom"},   {PadControl::DPadUp, "Middle"},
    };
    for (const Step& s : steps) {
        Press(s.press);
        EXPECT_EQ(Focused(), s.want) << PadControlName(s.press);
    }
    // The last step left the focus on Middle, the button that counts its clicks.
    Press(PadControl::A);
    EXPECT_EQ(clicks, 1);
    // The mouse takes over: the focus goes.
    input.Feed(RawInputEvent::MouseMove(5, 5, 4, 0));
    eng.Frame(1.0 / 60.0);
    EXPECT_EQ(Focused(), "-");
}

TEST_F(UIFocusTest, TheKeyboardWorksTheFocusWhileTheMouseRests) {
    int clicks = 0;
    Column(clicks);
    Key("A");
    EXPECT_EQ(Focused(), "-") << "other keys leave the mouse's screens alone";
    struct Step {
        const char* key;
        const char* want;
    };
    const Step steps[] = {
        {"Tab", "Top"},  // the first key shows it
        // Reading order: Right's top is a little above Middle's. Tab wraps at the end.
        {"Tab", "Right"},
        {"Tab", "Middle"},
        {"Tab", "Bottom"},
        {"Tab", "Top"},
        {"Down", "Middle"},
        {"Right", "Right"},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.want) << s.key;
    }
    // Shift goes down before the Tab and up after it, so it is held for both frames of the key
    // press. The focus moves from Right back to Top.
    input.Feed(RawInputEvent::KeyDown("Left Shift"));
    Key("Tab");
    input.Feed(RawInputEvent::KeyUp("Left Shift"));
    EXPECT_EQ(Focused(), "Top") << "Shift+Tab goes back";
    Key("Down");
    EXPECT_EQ(Focused(), "Middle");
    Key("Return");
    EXPECT_EQ(clicks, 1) << "Enter clicks";
    // The mouse moves: the focus goes, and the next arrow only brings it back.
    input.Feed(RawInputEvent::MouseMove(5, 5, 4, 0));
    eng.Frame(1.0 / 60.0);
    EXPECT_EQ(Focused(), "-");
    // With no focus shown, Return is spent on bringing it back at the first element, so the click
    // count stays at 1.
    Key("Return");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Focused(), "Top");
}

TEST_F(UIFocusTest, APanelOverOthersHoldsTheFocusAndBClicksItsWayBack) {
    GameObject& below = MakeCanvas(0);
    int backs = 0, underneath = 0;
    Make(below, "Underneath", {0, 0}).onClick.AddListener([&underneath] { ++underneath; });
    Button& outer = Make(below, "OuterBack", {-300, -250});
    // This button also answers to cancel, but it lies under the veil, so B must pass it over.
    outer.cancel = true;
    GameObject& over = MakeCanvas(5);
    // The veil is a plain image as large as the whole canvas, on the higher sort order. It covers
    // both buttons below without being a stop for the focus itself.
    Make<Image>(over, "Veil", {0, 0}, {800, 600});
    Slider& volume = Make<Slider>(over, "Volume", {0, 60}, {300, 30});
    Button& back = Make(over, "Back", {0, -60});
    back.cancel = true;
    back.onClick.AddListener([&backs] { ++backs; });
    eng.Frame(1.0 / 60.0);

    // The first press only shows the focus, so even Up lands on the first element in reading
    // order.
    Press(PadControl::DPadUp);
    EXPECT_EQ(Focused(), "Volume") << "the covered button is out of reach";
    EXPECT_FALSE(eng.Get<UISystem>().focus().cancelUsed());
    const float before = volume.value();
    Press(PadControl::DPadRight);
    EXPECT_NEAR(volume.value(), before + 0.1f, 1e-5f) << "left and right move a slider";
    EXPECT_EQ(Focused(), "Volume");
    Press(PadControl::DPadDown);
    EXPECT_EQ(Focused(), "Back");
    Press(PadControl::DPadDown);
    EXPECT_EQ(Focused(), "Volume") << "the hidden button is no stop on the way round";
    // The focus is on Volume here, so Back is clicked because of its cancel flag and not because
    // it is focused.
    Press(PadControl::B);
    EXPECT_EQ(backs, 1) << "B clicks the top-most way back";
    // Press runs a second frame for the release, and by then the flag from the press has been
    // cleared.
    EXPECT_FALSE(eng.Get<UISystem>().focus().cancelUsed()) << "in its frame only";
    EXPECT_EQ(underneath, 0);
}

}  // namespace
