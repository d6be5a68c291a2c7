// Overlay runs, text layout with DejaVu Sans, and texture decoding.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "engine/draw2d/DrawList2D.h"
#include "engine/render/overlay/Overlay.h"
#include "engine/render/overlay/OverlayBuilder.h"
#include "engine/render/resources/Font.h"

using namespace engine;

// Turns 2D drawing calls into triangle vertices grouped in runs, then examines vertex positions,
// colours and run boundaries without rendering anything. Some tests call Overlay's Add methods
// directly. Others fill a DrawList2D and let OverlayBuilder convert it, through AddGui with a
// screen height or through AddUi. Drawing order matters throughout, since both runs and vertices
// are expected in the order they are to be painted. One test stands apart: it encodes a PNG in
// memory and reads it back through Texture. The text tests share Font::Default(), which needs its
// font installed.
TEST(OverlayTest, RunsBreakOnTextureChanges) {
    Overlay o;
    TexturePtr t = Texture::Solid(2, 2, Color::Red());
    o.AddRect({0, 0, 10, 10}, Color::White());
    o.AddRect({0, 0, 10, 10}, Color::Black());
    o.AddImage({0, 0, 5, 5}, t);
    o.AddRect({0, 0, 1, 1}, Color::Clear());  // invisible: dropped
    o.AddRect({0, 0, 1, 1}, Color::White());
    // The two plain rectangles share a run although their colours differ, because colour is stored
    // per vertex. The image and the last rectangle each start another: 12 + 6 + 6 = 24 vertices.
    // The invisible rectangle would have made it 30.
    ASSERT_EQ(o.runs().size(), 3u);
    EXPECT_EQ(o.runs()[0].vertexCount, 12u);
    EXPECT_EQ(o.runs()[1].texture, t);
    EXPECT_EQ(o.vertices().size(), 24u);
}

TEST(OverlayTest, TextIsPlacedByAnchorInsideTheBox) {
    ASSERT_NE(Font::Default(), nullptr) << "install fonts-dejavu-core";
    const Rect box{100, 100, 400, 200};
    for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        Overlay o;
        const Vector2 size = o.AddText("Ridgeline", box, 32, Color::White(), a);
        ASSERT_FALSE(o.empty());
        EXPECT_GT(size.x, 100.0f);
        EXPECT_LT(size.x, 250.0f);
        // The bounds start inverted, so the first vertex replaces both.
        Vector2 mn(1e9f), mx(-1e9f);
        for (const OverlayVertex& v : o.vertices()) {
            mn = glm::min(mn, v.position);
            mx = glm::max(mx, v.position);
        }
        // Two units of slack on each side let glyph quads overshoot the box slightly.
        EXPECT_GE(mn.x, box.x - 2);
        EXPECT_LE(mx.x, box.xMax() + 2);
        EXPECT_GE(mn.y, box.y - 2);
        EXPECT_LE(mx.y, box.yMax() + 2);
        // Each anchor is checked only on the horizontal position it fixes: left edge, right edge
        // or middle.
        if (a == TextAnchor::UpperLeft) {
            EXPECT_NEAR(mn.x, box.x, 4);
        }
        if (a == TextAnchor::LowerRight) {
            EXPECT_NEAR(mx.x, box.xMax(), 4);
        }
        if (a == TextAnchor::MiddleCenter) {
            EXPECT_NEAR((mn.x + mx.x) * 0.5f, box.x + box.width * 0.5f, 4);
        }
    }
    // Two lines are twice as tall as one; unknown characters still advance.
    Font& f = *Font::Default();
    EXPECT_NEAR(f.Measure("a\nb", 20).y, 2 * f.Measure("a", 20).y, 1e-3f);
    // These bytes are UTF-8 for U+20AC, which lies outside Latin-1.
    EXPECT_GT(f.Measure("\xe2\x82\xac", 20).x, 0.0f);
    size_t i = 0;
    // 0xC3 carries the bits 00011 and 0xA9 the bits 101001: 3 * 64 + 0x29 = 0xE9.
    EXPECT_EQ(Font::NextCodepoint("\xc3\xa9", i), 0xE9u);
    i = 0;
    // 0xC3 announces a second byte, but the string ends there. The index was reset so that this
    // decode starts at the first byte too.
    EXPECT_EQ(Font::NextCodepoint("\xc3", i), 0xFFFDu)
        << "a cut sequence is replaced, not overread";
}

TEST(OverlayTest, TexturesDecodeAndRefuseGarbage) {
    // 2 x 1: red then green, top row first as PNG stores it.
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 128};
    std::vector<uint8_t> png;
    // The writer may hand over the file in several pieces, so each call appends. The lambda
    // captures nothing, because it must convert to a plain function pointer; the vector arrives
    // through ctx instead.
    auto sink = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    // The last argument is the row stride in bytes: 2 pixels * 4 channels = 8. A result of 0 means
    // that encoding failed.
    ASSERT_NE(stbi_write_png_to_func(sink, &png, 2, 1, 4, px, 8), 0);
    auto tex = Texture::Decode(png.data(), png.size(), "memory");
    ASSERT_TRUE(tex.ok()) << tex.error();
    EXPECT_EQ((*tex)->width(), 2);
    EXPECT_EQ((*tex)->GetPixel(0, 0), Color::Red());
    EXPECT_NEAR((*tex)->GetPixel(1, 0).a, 128 / 255.0f, 1e-6f);
    // Column 5 is outside the 2 pixel width: such a read gives clear instead of touching memory
    // past the row.
    EXPECT_EQ((*tex)->GetPixel(5, 0), Color::Clear());

    const uint8_t junk[] = {1, 2, 3, 4};
    auto bad = Texture::Decode(junk, sizeof junk, "junk");
    EXPECT_FALSE(bad.ok());
    // The error must contain the name passed to Decode, so a failure can be traced to its source.
    EXPECT_NE(bad.error().find("junk"), std::string::npos);
    EXPECT_FALSE(Texture::Load("/nonexistent/tex.png").ok());
}

TEST(OverlayTest, GuiCommandsFlipToScreenPixelsAndWrap) {
    DrawList2D list(DrawList2D::Origin::TopLeft);
    // Each command is filled in completely before the next Add, so the test does not depend on
    // this reference surviving growth of the list.
    DrawCommand2D& box = list.Add("");
    box.kind = DrawCommand2D::Kind::Box;
    box.rect = {10, 20, 100, 50};  // top-left origin
    box.backgroundColor = Color::Black();
    DrawCommand2D& label = list.Add("one two three four five six");
    label.kind = DrawCommand2D::Kind::Text;
    label.rect = {0, 0, 90, 200};
    label.wordWrap = true;
    label.color = Color::White();
    Overlay o;
    OverlayBuilder::AddGui(list, 600.0f, o);
    ASSERT_GE(o.runs().size(), 2u);
    // The box's quad spans y 530..580 in a 600 px high screen.
    float lo = 1e9f, hi = -1e9f;
    // The box was added first, so its run starts at vertex 0 and can be indexed directly.
    for (uint32_t i = 0; i < o.runs()[0].vertexCount; ++i) {
        lo = std::min(lo, o.vertices()[i].position.y);
        hi = std::max(hi, o.vertices()[i].position.y);
    }
    // The flip takes y from the bottom: the top edge is 600 - 20 = 580 and the bottom edge 580 -
    // 50 = 530.
    EXPECT_FLOAT_EQ(lo, 530.0f);
    EXPECT_FLOAT_EQ(hi, 580.0f);
    // Wrapped text stays inside its 90 px (one line would be twice as wide).
    float maxX = 0, minY = 1e9f;
    // Going from the second run to the end of the vertices covers the label even if its text takes
    // more than one run.
    for (size_t i = o.runs()[1].firstVertex; i < o.vertices().size(); ++i) {
        maxX = std::max(maxX, o.vertices()[i].position.x);
        minY = std::min(minY, o.vertices()[i].position.y);
    }
    EXPECT_LE(maxX, 92.0f);
    // The label's top is at screen y = 600. A single line there reaches down about one font size,
    // so a vertex more than 1.5 sizes below the top shows that a second line exists.
    EXPECT_LT(minY, 600.0f - 1.5f * OverlayBuilder::kDefaultGuiFontSize) << "at least two lines";
}

TEST(OverlayTest, RadialFillCoversThatShareOfTheRectangle) {
    DrawList2D list(DrawList2D::Origin::BottomLeft);
    DrawCommand2D& c = list.Add();
    c.kind = DrawCommand2D::Kind::Image;
    c.rect = {0, 0, 100, 100};
    c.color = Color::White();
    c.radial = true;
    c.radialFill = 0.25f;
    Overlay o;
    OverlayBuilder::AddUi(list, o);
    double area = 0;
    // Vertices come as a plain triangle list, three per triangle. The test sums areas instead of
    // expecting particular corners, so the fill may be cut into triangles in any way.
    for (size_t i = 0; i + 2 < o.vertices().size(); i += 3) {
        const Vector2 a = o.vertices()[i].position, b = o.vertices()[i + 1].position,
                      d = o.vertices()[i + 2].position;
        // Half the length of the cross product is the triangle's area; the absolute value makes
        // the winding irrelevant.
        area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5;
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(o.vertices()[i + k].position.x, -1e-3f);
            EXPECT_LE(o.vertices()[i + k].position.x, 100.001f);
        }
    }
    // A quarter of 100 * 100 is 2500. The tolerance of 60 is 2.4 percent of that.
    EXPECT_NEAR(area, 2500.0, 60.0);
}

// The scope's mask is drawn at a depth above 0: it goes to the backdrop, drawn before
// the UI, while labels drawn earlier in the pass lie over it.
TEST(OverlayTest, GuiDepthsAboveZeroAreTheBackdropDeepestFirst) {
    DrawList2D list(DrawList2D::Origin::TopLeft);
    TexturePtr mask = Texture::Solid(2, 2, Color::Black());
    TexturePtr far = Texture::Solid(2, 2, Color::Red());
    auto texture = [&](const TexturePtr& t, int depth) {
        DrawCommand2D& c = list.Add("");
        c.kind = DrawCommand2D::Kind::Image;
        c.rect = {0, 0, 10, 10};
        c.color = Color::White();
        c.texture = TextureRef::From(t);
        c.depth = depth;
    };
    DrawCommand2D& label = list.Add("SCORE");
    label.kind = DrawCommand2D::Kind::Text;
    label.rect = {0, 0, 200, 40};
    label.color = Color::Black();
    // The shallower picture is added first, the reverse of the expected drawing order, so keeping
    // the order of insertion would fail the test.
    texture(mask, 100);
    texture(far, 200);

    // The same list is converted once per layer, and each call must pick out only its own
    // commands.
    Overlay backdrop, front;
    OverlayBuilder::AddGui(list, 600.0f, backdrop, OverlayBuilder::GuiLayer::Backdrop);
    OverlayBuilder::AddGui(list, 600.0f, front, OverlayBuilder::GuiLayer::Front);
    ASSERT_EQ(backdrop.runs().size(), 2u);
    EXPECT_EQ(backdrop.runs()[0].texture, far) << "the deeper picture first";
    EXPECT_EQ(backdrop.runs()[1].texture, mask);
    ASSERT_FALSE(front.runs().empty());
    for (const OverlayRun& run : front.runs()) {
        EXPECT_NE(run.texture, mask);
        EXPECT_NE(run.texture, far);
    }
}

// An outline draws the text five times (four offset rims and the text on top), in the
// rim colour first, all from the same glyph atlas so it stays one draw.
TEST(OverlayTest, OutlinedTextPutsItsRimUnderneathInOneRun) {
    ASSERT_NE(Font::Default(), nullptr) << "install fonts-dejavu-core";
    DrawList2D list(DrawList2D::Origin::BottomLeft);
    DrawCommand2D& plain = list.Add();
    plain.kind = DrawCommand2D::Kind::Text;
    plain.rect = {0, 0, 300, 40};
    plain.fontSize = 20.0f;
    plain.color = Color::White();
    list.SetText(plain, "HUNTS");
    Overlay one;
    OverlayBuilder::AddUi(list, one);
    // The vertex count without an outline is the yardstick for the outlined version below.
    const size_t glyphVertices = one.vertices().size();
    ASSERT_GT(glyphVertices, 0u);

    // The list hands out its commands as const, but the list itself is not. Editing this one
    // command keeps text, size and rectangle identical, so only the outline can change the vertex
    // count.
    DrawCommand2D& c = const_cast<DrawCommand2D&>(list.commands().front());
    c.outlineColor = Color::Black();
    c.outlineWidth = 2.0f;
    Overlay outlined;
    OverlayBuilder::AddUi(list, outlined);
    ASSERT_EQ(outlined.vertices().size(), glyphVertices * 5);
    EXPECT_EQ(outlined.runs().size(), 1u);
    // Later vertices paint over earlier ones within a run, so the rim colour must come first and
    // the text colour last.
    EXPECT_EQ(outlined.vertices().front().rgba, Color::Black().ToRGBA8());
    EXPECT_EQ(outlined.vertices().back().rgba, Color::White().ToRGBA8());
}
