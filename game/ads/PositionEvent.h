// PositionEvent: an event whose listeners receive one screen position of the ad network.
#pragma once

#include "engine/core/Event.h"
#include "services/adnetwork/AdTypes.h"

class PositionEvent : public engine::Event<services::AdPosition> {};
