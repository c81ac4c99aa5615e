#pragma once
#include "engine/scene/Component.h"

// Marks a root object the floating origin must not move.
class Ignore : public engine::Component {};
