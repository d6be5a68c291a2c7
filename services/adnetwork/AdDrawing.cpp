#include "services/adnetwork/AdDrawing.h"

#include <algorithm>

#include "services/adnetwork/FullScreenAdOverlay.h"

namespace services {
namespace {

using engine::Color;
using engine::DrawCommand2D;
using engine::Rect;
using engine::TextAnchor;

constexpr Color kMark = Color::Hex(0xF2C14E);    // the "Test ad" chip
constexpr Color kAction = Color::Hex(0xE0902E);  // call-to-action buttons
constexpr Color kInk = Color::Hex(0x1A1A1A);
constexpr Color kPlain = Color::Hex(0x1B232B);  // a page or strip without a poster

void Label(engine::DrawList2D& list, const Rect& r, std::string_view text, Color ink, int size,
           TextAnchor anchor = TextAnchor::MiddleLeft) {
    AdDrawing::Add(list, DrawCommand2D::Kind::Text, r, text, ink, Color::Clear(), size, anchor);
}

void Box(engine::DrawList2D& list, const Rect& r, Color fill, std::string_view text = {},
         Color ink = Color::White(), int size = 0) {
    AdDrawing::Add(list, DrawCommand2D::Kind::Box, r, text, ink, fill, size,
                   TextAnchor::MiddleCenter);
}

void Picture(engine::DrawList2D& list, const Rect& r, const engine::TextureRef& texture) {
    DrawCommand2D& c = list.Add({});
    c.kind = DrawCommand2D::Kind::Image;
    c.rect = r;
    c.color = Color::White();
    c.texture = texture;
    c.scaleMode = engine::ScaleMode::ScaleAndCrop;
    c.depth = FullScreenAdOverlay::kDepth;
}

}  // namespace

DrawCommand2D& AdDrawing::Add(engine::DrawList2D& list, DrawCommand2D::Kind kind, const Rect& r,
                              std::string_view text, Color ink, Color panel, int fontSize,
                              TextAnchor anchor) {
    DrawCommand2D& c = list.Add(text);
    c.kind = kind;
    c.rect = r;
    c.color = ink;
    c.backgroundColor = panel;
    c.fontSize = fontSize;
    c.alignment = anchor;
    c.wordWrap = true;
    // Ads lie on the GUI's top layer, over every panel the game may open under them.
    c.depth = FullScreenAdOverlay::kDepth;
    return c;
}

Rect AdDrawing::CallToAction(float w, float h) {
    const float bw = std::min(300.0f, w * 0.4f), bh = std::min(76.0f, h * 0.12f);
    return {w - bw - 40.0f, h * 0.68f, bw, bh};
}

void AdDrawing::DrawPage(engine::DrawList2D& list, const Page& p) {
    const Rect& s = p.screen;
    const AdCreative* c = p.creative;
    Box(list, s, kPlain);
    if (c && c->poster) Picture(list, s, c->poster);
    // A shade under the words, so they read on any poster.
    Box(list, {s.x, s.y + s.height * 0.6f, s.width, s.height * 0.4f}, Color(0, 0, 0, 0.6f));

    // The marks of a test ad, top left: the chip, then whose unit it is.
    Box(list, {16, 16, 112, 34}, kMark, "Test ad", kInk, 18);
    Label(list, {16, 56, s.width * 0.5f, 22}, p.unitId, Color(1, 1, 1, 0.85f), 14);
    Label(list, {16, 78, s.width * 0.5f, 20}, p.network, Color(1, 1, 1, 0.6f), 12);

    // The countdown beside Close, and Close itself.
    Label(list, {p.close.x - 190, p.close.y, 180, p.close.height}, p.countdown, Color::White(), 20,
          TextAnchor::MiddleRight);
    AdDrawing::Add(list, DrawCommand2D::Kind::Button, p.close, "Close",
                   p.closable ? Color::White() : Color(1, 1, 1, 0.35f), Color::Hex(0x3A4A5A), 18,
                   TextAnchor::MiddleCenter);

    // The creative's words and its call to action.
    const float x = 40.0f, top = s.y + s.height * 0.64f;
    const float words = p.callToAction.x - x - 24.0f;
    Label(list, {x, top, words, 24}, "RIDGELINE", kMark, 18);
    Label(list, {x, top + 26, words, 54}, c ? std::string_view(c->title) : "Test ad",
          Color::White(), 40);
    if (c) Label(list, {x, top + 82, words, 30}, c->line, Color(1, 1, 1, 0.9f), 22);
    AdDrawing::Add(list, DrawCommand2D::Kind::Button, p.callToAction,
                   c ? std::string_view(c->callToAction) : "OPEN", Color::White(), kAction, 28,
                   TextAnchor::MiddleCenter);

    const float bottom = s.y + s.height;
    if (p.format == AdFormat::Rewarded) {
        Label(list, {x, bottom - 74, s.width - 2 * x, 28}, p.rewardLine, Color::White(), 20);
        const Rect bar{x, bottom - 38, s.width - 2 * x, 10};
        Box(list, bar, Color(1, 1, 1, 0.25f));
        Box(list, {bar.x, bar.y, bar.width * std::clamp(p.watched, 0.0f, 1.0f), bar.height}, kMark);
    } else if (p.format == AdFormat::AppOpen) {
        Label(list, {x, bottom - 56, s.width - 2 * x, 28}, "Continue to the game after the ad",
              Color(1, 1, 1, 0.75f), 18, TextAnchor::MiddleCenter);
    }
}

void AdDrawing::DrawStrip(engine::DrawList2D& list, const Rect& r, const AdCreative* c,
                          std::string_view label) {
    Box(list, r, kPlain);
    const bool tall = r.height >= 120.0f;
    // A wide strip: picture, words, button in a row. A tall one (a medium rectangle):
    // the picture on top, the words and the button under it.
    const Rect picture =
        tall ? Rect{r.x, r.y, r.width, r.height * 0.58f}
             : Rect{r.x, r.y, std::min(r.height * 16.0f / 9.0f, r.width * 0.3f), r.height};
    if (c && c->poster) Picture(list, picture, c->poster);
    const float chip = std::clamp(r.height * 0.3f, 12.0f, 18.0f);
    const float ctaW = std::min(96.0f, r.width * 0.25f);
    const Rect cta =
        tall ? Rect{r.x + r.width - ctaW - 8, r.y + r.height - 8 - chip * 2.2f, ctaW, chip * 2.2f}
             : Rect{r.x + r.width - ctaW - 6, r.y + r.height * 0.18f, ctaW, r.height * 0.64f};
    const float left = tall ? r.x + 8 : picture.x + picture.width + 8;
    // A slim strip (an adaptive banner in landscape) has room for one line: the title
    // at the left, the unit id at the right; the others take two lines.
    const bool slim = !tall && r.height < 40.0f;
    const float top = tall ? picture.y + picture.height + 6 : r.y + 3;
    const float lineH = tall ? 26.0f : slim ? r.height - 6 : (r.height - 6) * 0.5f;
    const int size = static_cast<int>(std::clamp(lineH * (slim ? 0.55f : 0.6f), 10.0f, 18.0f));
    Box(list, {left, top + (lineH - chip) * 0.5f, chip * 3.3f, chip}, kMark, "Test ad", kInk,
        static_cast<int>(chip * 0.65f));
    const float titleX = left + chip * 3.3f + 6;
    const Rect title{titleX, top, cta.x - titleX - 8, lineH};
    Label(list, title, c ? std::string_view(c->title) : "Test banner", Color::White(), size);
    if (slim)
        Label(list, title, label, Color(1, 1, 1, 0.7f), std::max(9, size - 3),
              TextAnchor::MiddleRight);
    else
        Label(list, {left, top + lineH, cta.x - left - 8, lineH}, label, Color(1, 1, 1, 0.7f),
              std::max(9, size - 3));
    AdDrawing::Add(list, DrawCommand2D::Kind::Button, cta,
                   c ? std::string_view(c->callToAction) : "OPEN", Color::White(), kAction,
                   std::max(9, size - 2), TextAnchor::MiddleCenter);
}

}  // namespace services
