/*
 * Turns a frame phase into a string literal with static storage, so callers may keep the pointer
 * and must not free it.
 */
#include "engine/core/FramePhases.h"

namespace engine {

const char* FramePhases::Name(FramePhase p) {
    switch (p) {
        case FramePhase::Begin:
            return "begin";
        case FramePhase::Starts:
            return "starts";
        case FramePhase::FixedSteps:
            return "fixedSteps";
        case FramePhase::Update:
            return "update";
        case FramePhase::Routines:
            return "routines";
        case FramePhase::LateUpdate:
            return "lateUpdate";
        case FramePhase::Gui:
            return "gui";
        case FramePhase::Render:
            return "render";
        case FramePhase::EndOfFrame:
            return "endOfFrame";
    }
    // Reached only by a value outside the enumerators, such as kCount (9) cast to FramePhase.
    return "?";
}

}  // namespace engine
