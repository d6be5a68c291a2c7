// WindowRenderer: the real window and OpenGL renderer the engine-level visual
// checks draw with, set up as the game does (no sound, no vertical sync).
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/runtime/StandardSubsystems.h"
#include "engine/window/WindowSubsystem.h"

namespace visual {

// Opens a `width` x `height` window on `eng` and starts the renderer in it; null
// after a line on stderr (prefixed with `checker`) when either cannot start.
inline engine::RenderSubsystem* OpenWindowRenderer(engine::Engine& eng, int width, int height,
                                                   const char* checker) {
    engine::WindowDef def;
    def.width = width;
    def.height = height;
    def.vsync = false;
    auto window = engine::Window::Open(def);
    if (!window) {
        std::fprintf(stderr, "%s: %s\n", checker, window.error().c_str());
        return nullptr;
    }
    auto& ws = eng.Add(std::make_unique<engine::WindowSubsystem>(eng, std::move(*window)));
    engine::Window* w = &ws.window();
    auto backend = std::make_unique<engine::GLRenderBackend>(engine::GLRenderBackend::Hooks{
        [w] { w->SwapBuffers(); }, [w](int& x, int& y) { w->DrawableSize(x, y); }});
    engine::RenderSubsystem& render = engine::AddStandardSubsystems(
        eng, {.nullAudio = true, .renderBackend = std::move(backend)});
    if (auto ok = render.Init(); !ok) {
        std::fprintf(stderr, "%s: the renderer cannot start: %s\n", checker, ok.error().c_str());
        return nullptr;
    }
    return &render;
}

// Runs three frames, so what was just built is drawn, and saves the last to `png`;
// false after a line on stderr.
inline bool SaveAfterFrames(engine::Engine& eng, engine::RenderSubsystem& render,
                            const std::filesystem::path& png, const char* checker) {
    for (int i = 0; i < 3; ++i) eng.Frame(1.0 / 60.0);
    if (auto ok = render.SaveScreenshot(png); !ok) {
        std::fprintf(stderr, "%s: %s\n", checker, ok.error().c_str());
        return false;
    }
    return true;
}

}  // namespace visual
