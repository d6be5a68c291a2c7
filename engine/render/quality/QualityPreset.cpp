/*
 * Holds the table of presets and turns the choice and smoothing enums into names and back. Each
 * parser walks a list of enum values and compares the input with what the matching name function
 * returns, so the names live in one place and both directions agree.
 */
#include "engine/render/quality/QualityPreset.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Measured on the software rasteriser at 1280 x 720, where the frame is paid per pixel:
// 4 x multisampling costs about a quarter of the frame and the shadow tap an eighth;
// the edge filter one pass over the window's pixels.
constexpr QualityPreset kPresets[] = {
    {QualityLevel::Low, "Low", 0, AntiAliasing::None, 0.75f, 1.6f, 60.0f, false},
    {QualityLevel::Medium, "Medium", 1024, AntiAliasing::EdgeFilter, 1.0f, 1.25f, 120.0f, true},
    {QualityLevel::High, "High", 2048, AntiAliasing::Multisample4, 1.0f, 1.0f, 0.0f, true},
};

}  // namespace

const QualityPreset& QualityPreset::For(QualityLevel level) {
    // The enum value is the index, unchecked, so the rows must stay in the order of QualityLevel's
    // values.
    return kPresets[static_cast<int>(level)];
}

// High gives Medium; Medium and Low both give Low, so a caller has to test for Low itself to know
// that nothing cheaper is left.
QualityLevel QualityPreset::Lower(QualityLevel level) {
    return level == QualityLevel::High ? QualityLevel::Medium : QualityLevel::Low;
}

std::optional<QualityChoice> ParseQualityChoice(std::string_view text) {
    auto is = [text](std::string_view name) {
        // The sizes must match first: std::equal is given no end for `name` and could read past
        // it.
        return text.size() == name.size() &&
               std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
                   // tolower is undefined for negative values other than EOF, and a plain char can
                   // hold them.
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (QualityChoice c :
         {QualityChoice::Low, QualityChoice::Medium, QualityChoice::High, QualityChoice::Auto})
        if (is(QualityChoiceName(c))) return c;
    return std::nullopt;
}

const char* QualityChoiceName(QualityChoice choice) {
    switch (choice) {
        case QualityChoice::Low:
            return "Low";
        case QualityChoice::Medium:
            return "Medium";
        case QualityChoice::High:
            return "High";
        case QualityChoice::Auto:
            break;
    }
    return "Auto";
}

std::optional<AntiAliasing> ParseAntiAliasing(std::string_view text) {
    // Unlike the quality choice, case counts here: "none" is accepted, "None" is not.
    for (AntiAliasing aa : {AntiAliasing::None, AntiAliasing::EdgeFilter,
                            AntiAliasing::Multisample2, AntiAliasing::Multisample4})
        if (text == AntiAliasingName(aa)) return aa;
    return std::nullopt;
}

const char* AntiAliasingName(AntiAliasing aa) {
    switch (aa) {
        case AntiAliasing::None:
            return "none";
        case AntiAliasing::EdgeFilter:
            return "edge filter";
        case AntiAliasing::Multisample2:
            return "2x multisampling";
        case AntiAliasing::Multisample4:
            break;
    }
    return "4x multisampling";
}

}  // namespace engine
