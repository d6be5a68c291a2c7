/*
 * Turns the controller settings into button bindings and shapes a raw stick position into a
 * response. Current rebuilds its cached bindings through FromConfig when the engine's config or
 * its revision changes, and gives the defaults while there is no engine.
 */
#include "game/core/PadBindings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/util/Config.h"
#include "engine/util/Log.h"
#include "game/core/PlayerSettings.h"

// The dead zone is round and the rest is rescaled to start from 0: with deadZone 0.2, a push of
// 0.6 gives past = 0.5 before the curve. A corner such as (1, 1) counts as length 1 and keeps its
// direction.
engine::Vector2 PadBindings::StickResponse(const engine::Vector2& stick) const {
    const float length = std::min(glm::length(stick), 1.0f);
    // The negated test also sends a NaN stick to zero.
    if (!(length > deadZone) || deadZone >= 1.0f) return {0.0f, 0.0f};
    const float past = (length - deadZone) / (1.0f - deadZone);
    return stick / glm::length(stick) * std::pow(past, kCurve);
}

const char* PadBindings::PromptName(engine::PadControl control) {
    static constexpr const char* kPrompts[] = {
        "A",  "B",  "X",        "Y",          "BACK",       "GUIDE",       "START", "L3", "R3",
        "LB", "RB", "D-PAD UP", "D-PAD DOWN", "D-PAD LEFT", "D-PAD RIGHT", "LT",    "RT"};
    // This checks the count only; the order must be kept in step with PadControl by hand.
    static_assert(std::size(kPrompts) == engine::kPadControls);
    const auto i = static_cast<size_t>(control);
    return i < std::size(kPrompts) ? kPrompts[i] : "?";
}

PadBindings PadBindings::FromConfig(const engine::Config& config) {
    const PlayerSettings::Controller s = PlayerSettings::FromConfig(config).controller;
    const PlayerSettings::Controller d;
    PadBindings b;
    auto bind = [](const char* what, const std::string& name, const std::string& fallback,
                   engine::PadControl& control) {
        if (auto c = engine::PadControlFromName(name)) {
            control = *c;
            return;
        }
        engine::Log::Warn("Settings: controller.{} = \"{}\" is no controller button; it stays "
                          "\"{}\" (a, b, x, y, back, start, leftshoulder, rightshoulder, "
                          "lefttrigger, righttrigger, leftstick, rightstick, dpup, dpdown, "
                          "dpleft, dpright)",
                          what, name, fallback);
        // Dereferenced without a test, so each default name in PlayerSettings::Controller must be
        // one that PadControlFromName knows.
        control = *engine::PadControlFromName(fallback);
    };
    bind("fire", s.fire, d.fire, b.fire);
    bind("zoom", s.zoom, d.zoom, b.zoom);
    bind("zoomIn", s.zoomIn, d.zoomIn, b.zoomIn);
    bind("zoomOut", s.zoomOut, d.zoomOut, b.zoomOut);
    bind("holdBreath", s.holdBreath, d.holdBreath, b.holdBreath);
    bind("reload", s.reload, d.reload, b.reload);
    bind("hint", s.hint, d.hint, b.hint);
    bind("pause", s.pause, d.pause, b.pause);
    bind("camera", s.camera, d.camera, b.camera);
    b.lookSpeed = s.lookSpeed;
    b.deadZone = s.deadZone;
    b.rumble = s.rumble;
    return b;
}

// The returned reference is to the shared cache, so its contents may change at a later call; copy
// it to keep a fixed set.
const PadBindings& PadBindings::Current() {
    static PadBindings current;
    static const engine::Config* seenConfig = nullptr;
    static uint64_t seenRevision = 0;
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) {
        current = PadBindings{};
        // Forgetting the config forces a fresh read for the next engine, even if its config has
        // the same address and revision.
        seenConfig = nullptr;
        return current;
    }
    const engine::Config& config = e->config();
    if (&config != seenConfig || config.revision() != seenRevision) {
        seenConfig = &config;
        seenRevision = config.revision();
        current = FromConfig(config);
    }
    return current;
}
