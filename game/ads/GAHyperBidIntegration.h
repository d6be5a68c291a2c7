// GAHyperBidIntegration: a component without fields or behaviour; scene objects may carry it.
#pragma once

#include "engine/core/Component.h"

class GAHyperBidIntegration : public engine::Component {};
