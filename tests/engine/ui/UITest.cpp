#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

class UITest : public ::testing::Test {
protected:
    // This body runs after eng and script are constructed, so the size changes under a live
    // engine. The size is static state that outlives the fixture, hence the reset in the
    // destructor.
    UITest() { Screen::SetSize(800, 600); }
    ~UITest() override { Screen::SetSize(1280, 720); }
    Engine eng;
    // Built from eng's input subsystem, so it must be declared after eng; it is then also
    // destroyed before it.
    ScriptedInput script{eng.Get<InputSubsystem>()};

    GameObject& MakeCanvas(int sortOrder = 0) {
        GameObject& go = eng.scenes().activeScene().Create("Canvas");
        go.AddComponent<UIRect>();
        Canvas& c = go.AddComponent<Canvas>();
        c.referenceResolution = {800, 600};
        c.sortOrder = sortOrder;
        return go;
    }
    // An element of `size` canvas units anchored at the parent's centre.
    GameObject& MakeElement(GameObject& parent, const char* name, Vector2 pos, Vector2 size) {
        GameObject& go = eng.scenes().activeScene().Create(name);
        go.transform().SetParent(&parent.transform(), false);
        UIRect& r = go.AddComponent<UIRect>();
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return go;
    }
    // The listener copies the pointer, not the count, so the int must outlive every click on the
    // button. Tests set it to zero between cases without adding a new listener.
    Button& MakeButton(GameObject& parent, int* clicks) {
        GameObject& go = MakeElement(parent, "Button", {0, 0}, {100, 50});
        go.AddComponent<Image>();
        Button& b = go.AddComponent<Button>();
        b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Frame() { eng.Frame(1.0 / 60.0); }
};

// x and y are the lower-left corner: a 100 x 50 rect centred on (400, 300) starts at (350, 275).
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

TEST_F(UITest, TourOfAHudButton) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = MakeButton(canvas, &clicks);
    GameObject& label = MakeElement(button.gameObject(), "Label", {0, 0}, {0, 0});
    label.GetComponent<UIRect>()->Stretch();
    Text& text = label.AddComponent<Text>();
    text.text = "Pause";
    text.fontSize = 20;

    // Centred 100 x 50 on an 800 x 600 screen at the reference resolution.
    ExpectRect(button.GetComponent<UIRect>()->worldRect(), 350, 275, 100, 50);

    script.Click({400, 300});
    Frame();
    EXPECT_TRUE(button.isPressed());
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isPressed());

    const DrawList2D& list = eng.Get<UISystem>().drawList();
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].kind, DrawCommand2D::Kind::Image);
    EXPECT_EQ(list.commands()[1].kind, DrawCommand2D::Kind::Text);
    EXPECT_EQ(list.TextOf(list.commands()[1]), "Pause");
    ExpectRect(list.commands()[1].rect, 350, 275, 100, 50);
}

TEST_F(UITest, AnchorsFollowTheScreenSize) {
    GameObject& canvas = MakeCanvas();
    canvas.GetComponent<Canvas>()->matchWidthOrHeight = 1.0f;  // match height
    // Pinned to the top-right corner, 20 units in, pivot at its own top-right.
    GameObject& corner = MakeElement(canvas, "Corner", {-20, -20}, {100, 40});
    UIRect& c = *corner.GetComponent<UIRect>();
    c.anchorMin = c.anchorMax = c.pivot = {1, 1};
    // Stretched along the bottom with 10 units of margin each side, 30 tall.
    GameObject& bar = MakeElement(canvas, "Bar", {0, 0}, {-20, 30});
    UIRect& b = *bar.GetComponent<UIRect>();
    b.anchorMin = {0, 0};
    b.anchorMax = {1, 0};
    b.pivot = {0.5f, 0};
    b.anchoredPosition = {0, 10};

    struct Case {
        int w, h;
        float scale;
    };
    // At 1600 x 900 the height ratio 900 / 600 gives 1.5, where the width ratio would give 2.
    for (Case k : {Case{800, 600, 1.0f}, Case{1600, 900, 1.5f}}) {
        Screen::SetSize(k.w, k.h);
        const float s = k.scale;
        // The left edge lies 20 + 100 units in from the right and the bottom 20 + 40 units down
        // from the top. At scale 1.5 that is (1420, 810), sized 150 x 60.
        ExpectRect(c.worldRect(), k.w - 120 * s, k.h - 60 * s, 100 * s, 40 * s);
        // With stretched anchors sizeDelta is added to the parent's width, so -20 leaves 10 units
        // free on each side: 780 wide at 800 x 600, 1570 at 1600 x 900.
        ExpectRect(b.worldRect(), 10 * s, 10 * s, k.w - 20 * s, 30 * s);
    }
    // Expanded, the smaller ratio wins and the whole reference area stays on screen.
    Canvas& expanded = *canvas.GetComponent<Canvas>();
    expanded.screenMatchMode = Canvas::ScreenMatchMode::Expand;
    // 400 x 600 has ratios 0.5 and 1, so the scale is 0.5 and the canvas measures 800 x 1200
    // units: the spare room goes to the height and the reference width still fits.
    for (Case k : {Case{400, 600, 0.5f}, Case{1600, 600, 1.0f}, Case{1600, 1200, 2.0f}}) {
        Screen::SetSize(k.w, k.h);
        EXPECT_FLOAT_EQ(expanded.scaleFactor(), k.scale) << k.w << " x " << k.h;
        const Rect area = expanded.canvasRect();
        EXPECT_GE(area.width, 800.0f - 1e-3f);
        EXPECT_GE(area.height, 600.0f - 1e-3f);
    }
}

TEST_F(UITest, TransformScaleAndSetPositionWorkInScreenPixels) {
    GameObject& canvas = MakeCanvas();
    Screen::SetSize(1600, 1200);  // scale 2 (match width)
    GameObject& panel = MakeElement(canvas, "Panel", {0, 0}, {100, 100});
    panel.transform().SetLocalScale({1.5f, 1.5f, 1});
    GameObject& child = MakeElement(panel, "Child", {10, 0}, {20, 20});
    UIRect& p = *panel.GetComponent<UIRect>();
    // Canvas scale 2 times local scale 1.5 turns 100 units into 300 pixels around the screen
    // centre.
    ExpectRect(p.worldRect(), 800 - 150, 600 - 150, 300, 300);
    // The panel's scale reaches the child's offset as well as its size: 10 units become 30 pixels
    // and 20 become 60.
    ExpectRect(child.GetComponent<UIRect>()->worldRect(), 800 + 30 - 30, 600 - 30, 60, 60);
    p.SetPosition({800, 128});
    EXPECT_NEAR(p.position().y, 128.0f, 1e-3f);
    // The anchored position is in the canvas's units, so the pixel offset from the centre is
    // divided by the canvas scale 2 but not by the panel's own 1.5: -472 / 2 = -236.
    EXPECT_NEAR(p.anchoredPosition.y, (128.0f - 600.0f) / 2.0f, 1e-3f);
}

TEST_F(UITest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = MakeButton(canvas, &clicks);
    struct Case {
        const char* what;
        Vector2 press, release;
        bool interactable;
        int expected;
    };
    const Case cases[] = {
        {"inside both", {400, 300}, {420, 310}, true, 1},
        {"released outside", {400, 300}, {600, 300}, true, 0},
        {"pressed outside", {600, 300}, {400, 300}, true, 0},
        {"not interactable", {400, 300}, {400, 300}, false, 0},
    };
    for (const Case& k : cases) {
        clicks = 0;
        button.interactable = k.interactable;
        // Then puts the release on the second frame, after the pointer has moved, so each case can
        // press and release at different points.
        script.MouseMoveTo(k.press).MouseDown().Then().MouseMoveTo(k.release).MouseUp();
        Frame();
        Frame();
        EXPECT_EQ(clicks, k.expected) << k.what;
    }
    // A touch works the same way; a canceled one never clicks.
    button.interactable = true;
    clicks = 0;
    script.Tap(0, {400, 300});
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
    script.TouchBegin(1, {400, 300}).Then().TouchCancel(1);
    Frame();
    Frame();
    // Still the one click from the tap above, as the count was not reset.
    EXPECT_EQ(clicks, 1);
    // The window also plays the left button as a finger: still one click, whether
    // the button is held over a frame or goes down and up between two frames (the
    // finger's end then shows a frame after the mouse's).
    clicks = 0;
    script.Click({400, 300}).Tap(9, {400, 300});
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
    auto quickClick = [&] {
        // Without a Then, the press and release of both mouse and finger are queued for a single
        // frame.
        script.MouseMoveTo({400, 300}).MouseDown().TouchBegin(9, {400, 300}).MouseUp().TouchEnd(9);
        Frame();
    };
    clicks = 0;
    quickClick();
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1) << "one quick click";
    clicks = 0;
    // Each finger's late end falls in the frame of the next press, so ignoring the duplicate must
    // not swallow the click that follows it.
    quickClick();
    quickClick();
    quickClick();
    Frame();
    EXPECT_EQ(clicks, 3) << "three quick clicks in a row";
}

// A quick click that opens a panel: the finger the window plays beside the mouse
// pressed in the same frame, after the mouse's click had already opened the panel,
// and must not click the panel's button that now lies under the same spot.
TEST_F(UITest, AQuickClickThatOpensAPanelDoesNotAlsoClickThePanel) {
    GameObject& menu = MakeCanvas(0);
    int opens = 0, panelClicks = 0;
    Button& open = MakeButton(menu, &opens);
    GameObject& popup = MakeCanvas(5);
    MakeButton(popup, &panelClicks);
    popup.SetActive(false);
    open.onClick.AddListener([&popup] { popup.SetActive(true); });
    script.MouseMoveTo({400, 300}).MouseDown().TouchBegin(9, {400, 300}).MouseUp();
    Frame();
    script.TouchEnd(9);
    Frame();
    Frame();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(panelClicks, 0) << "the same press, seen twice";
    // The panel's own button still takes the next click, mouse and finger alike.
    script.MouseMoveTo({400, 300}).MouseDown().TouchBegin(9, {400, 300}).MouseUp();
    Frame();
    script.TouchEnd(9);
    Frame();
    EXPECT_EQ(panelClicks, 1);
    script.Tap(3, {400, 300});
    Frame();
    Frame();
    EXPECT_EQ(panelClicks, 2);
}

TEST_F(UITest, TopMostCanvasAndPanelsBlockWhatLiesBelow) {
    GameObject& hud = MakeCanvas(0);
    int hudClicks = 0, popupClicks = 0;
    MakeButton(hud, &hudClicks);
    GameObject& popup = MakeCanvas(5);
    // The panel covers x 200 to 600 and y 100 to 500, so the HUD button lies wholly beneath it. It
    // has an Image but no Button, which is enough to block.
    GameObject& panel = MakeElement(popup, "Panel", {0, 0}, {400, 400});
    panel.AddComponent<Image>();

    script.Click({400, 300});
    Frame();
    Frame();
    EXPECT_EQ(hudClicks, 0);  // the panel on the higher canvas takes the press

    // As a child of the panel, this button lies above it and takes the press first.
    Button& popupButton = MakeButton(panel, &popupClicks);
    script.Click({400, 300});
    Frame();
    Frame();
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(hudClicks, 0);

    // An inactive canvas must stop blocking, so the same click now reaches the HUD button.
    popup.SetActive(false);
    script.Click({400, 300});
    Frame();
    Frame();
    EXPECT_EQ(hudClicks, 1);
    (void)popupButton;

    // Draw order is back to front: the HUD canvas first.
    popup.SetActive(true);
    // The draw list reflects the reactivated popup only after another frame. The three commands
    // are the HUD button, the panel and the popup button.
    Frame();
    const auto& cmds = eng.Get<UISystem>().drawList().commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].canvasSortOrder, 0);
    EXPECT_EQ(cmds[2].canvasSortOrder, 5);
}

TEST_F(UITest, SliderClampsRoundsAndDrags) {
    GameObject& canvas = MakeCanvas();
    GameObject& go = MakeElement(canvas, "Slider", {0, 0}, {200, 20});
    Slider& s = go.AddComponent<Slider>();
    GameObject& fill = MakeElement(go, "Fill", {0, 0}, {0, 0});
    s.fillRect = Ref<UIRect>(fill.GetComponent<UIRect>());
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    s.SetValue(0.25f);
    // Clamped to the default maximum of 1 before listeners hear of it, so seen records 1 and not
    // 7.
    s.SetValue(7.0f);
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    s.SetValue(1.0f);  // no change, no event
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));

    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    // 3.6 rounds to 4, and the fill's right anchor follows the value's share of the range: 4 / 10
    // = 0.4.
    s.SetValue(3.6f);
    EXPECT_FLOAT_EQ(s.value(), 4.0f);
    EXPECT_FLOAT_EQ(fill.GetComponent<UIRect>()->anchorMax.x, 0.4f);

    // Press a quarter of the way along, drag to three quarters.
    script.MouseMoveTo({350, 300}).MouseDown().Then().MouseMoveTo({450, 300}).Then().MouseUp();
    // The track spans x 300 to 500, so x = 350 is a quarter along, or 2.5 of 10, and x = 450 is
    // 7.5.
    Frame();
    EXPECT_FLOAT_EQ(s.value(), 3.0f);  // 2.5 rounds to 3 (away from zero)
    Frame();
    EXPECT_FLOAT_EQ(s.value(), 8.0f);  // 7.5 rounds to 8
    // Plays the queued mouse release, ending the drag.
    Frame();
}

TEST_F(UITest, FilledImagesAndToggles) {
    GameObject& canvas = MakeCanvas();
    GameObject& bar = MakeElement(canvas, "Bar", {0, 0}, {200, 20});
    Image& img = bar.AddComponent<Image>();
    img.type = ImageType::Filled;
    img.fillAmount = 0.25f;
    GameObject& check = MakeElement(canvas, "Check", {0, 200}, {10, 10});
    Image& mark = check.AddComponent<Image>();
    Toggle& toggle = check.AddComponent<Toggle>();
    toggle.graphic = Ref<Image>(&mark);
    // Starts as true so that the false sent by the listener can be told from no call at all.
    bool last = true;
    toggle.onValueChanged.AddListener([&](bool on) { last = on; });

    // The check mark sits 200 units above the centre, at (400, 500). The toggle starts on, so one
    // click turns it off.
    script.Click({400, 500});
    Frame();
    Frame();
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(last);
    const auto& cmds = eng.Get<UISystem>().drawList().commands();
    ASSERT_EQ(cmds.size(), 1u);  // the check mark is hidden while off
    // A quarter of the 200-wide bar is 50 pixels, kept at the left edge. The texture width shrinks
    // by the same share, so the image is cut off rather than squeezed.
    ExpectRect(cmds[0].rect, 300, 290, 50, 20);
    EXPECT_FLOAT_EQ(cmds[0].uv.width, 0.25f);
}
