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
// Front-end only: shows the controls overlay.
inline constexpr std::string_view kHelpKey = "F1";

}  // namespace quirandel::app::names
