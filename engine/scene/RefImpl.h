#pragma once
// Ref is whole in Ref.h; this header stays only so older includes keep building.
#include "engine/scene/Ref.h"
