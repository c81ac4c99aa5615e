#pragma once
#include "bike/InputNames.h"

// The names of the virtual axes and keys the front end writes beyond the riding names of
// bike/InputNames.h: the ones the cameras and getting on and off use, and the help overlay's.
namespace quirandel::app::names {

// The camera axes the scene's camera rig reads.
inline constexpr std::string_view kCameraAxis = InputNames::kCameraAxis;
inline constexpr std::string_view kMouseXAxis = InputNames::kMouseXAxis;
inline constexpr std::string_view kMouseYAxis = InputNames::kMouseYAxis;
inline constexpr std::string_view kZoomAxis = InputNames::kZoomAxis;
// Get on or off the motorcycle.
inline constexpr std::string_view kActionKey = "F";
// Walking on foot: forward (> 0) or back, right (> 0) or left, -1..1; jump; run while held.
inline constexpr std::string_view kWalkForward = "Vertical";
inline constexpr std::string_view kWalkSideways = "Horizontal";
inline constexpr std::string_view kJumpKey = "Jump";
inline constexpr std::string_view kRunKey = "Correr";
// Front-end only: shows the controls overlay.
inline constexpr std::string_view kHelpKey = "F1";

}  // namespace quirandel::app::names
