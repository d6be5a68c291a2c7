// AdDrawing: how the stand-ins' ads look on screen: the full-screen page of an
// interstitial, rewarded or app-open test ad, and a banner strip, drawn as GUI
// commands from a creative. Every ad keeps its "Test ad" mark and unit id.
#pragma once

#include <string_view>

#include "engine/base/Rect.h"
#include "engine/draw2d/DrawList2D.h"
#include "services/adnetwork/AdCreative.h"
#include "services/adnetwork/AdTypes.h"

namespace services {

class AdDrawing {
public:
    struct Page {
        AdFormat format = AdFormat::Interstitial;
        const AdCreative* creative = nullptr;  // null: a plain page
        std::string_view unitId;
        std::string_view network;
        std::string_view countdown;   // "Close in 3", "Reward in 8", or empty
        std::string_view rewardLine;  // rewarded: what watching to the end earns
        float watched = 0.0f;         // rewarded: 0..1 of the countdown gone by
        bool closable = false;
        engine::Rect screen;
        engine::Rect close;
        engine::Rect callToAction;
    };

    static void DrawPage(engine::DrawList2D& list, const Page& page);
    // `label` is the strip's own text (its unit id).
    static void DrawStrip(engine::DrawList2D& list, const engine::Rect& strip,
                          const AdCreative* creative, std::string_view label);

    // One command of `kind` with its text, colours and size, word-wrapped.
    static engine::DrawCommand2D& Add(engine::DrawList2D& list, engine::DrawCommand2D::Kind kind,
                                      const engine::Rect& r, std::string_view text,
                                      engine::Color ink, engine::Color panel, int fontSize,
                                      engine::TextAnchor anchor);

    // Where the page's call to action sits on a screen of `w` x `h` GUI pixels.
    static engine::Rect CallToAction(float w, float h);
};

}  // namespace services
