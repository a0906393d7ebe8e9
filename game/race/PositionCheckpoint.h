#pragma once
#include "engine/core/Component.h"

// Marks a trigger volume across the course as a checkpoint; racers count their entries.
class PositionCheckpoint : public engine::Component {};
