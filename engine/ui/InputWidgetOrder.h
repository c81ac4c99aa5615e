#pragma once

namespace engine {

// Where the on-screen controls that write input axes run in every pass: before whatever reads the
// axes this frame. The game's update order puts its input reader at the same place.
inline constexpr int kInputWidgetOrder = 100;

}  // namespace engine
