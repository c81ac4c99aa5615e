#pragma once
#include "bike/InputNames.h"

// The names of the virtual axes and keys the front end writes: the riding names, and a few more
// the front end and the cameras use.
namespace quirandel::app::names {

inline constexpr std::string_view kThrottleAxis = InputNames::kThrottle;
inline constexpr std::string_view kArrowSteeringAxis = InputNames::kSteerArrows;
inline constexpr std::string_view kTiltSteeringAxis = InputNames::kSteerTilt;
inline constexpr std::string_view kLeanForwardAxis = InputNames::kLeanForward;
inline constexpr std::string_view kLeanSideAxis = InputNames::kLeanSide;
inline constexpr std::string_view kFrontBrakeAxis = InputNames::kFrontBrake;
inline constexpr std::string_view kRearBrakeAxis = InputNames::kRearBrake;
inline constexpr std::string_view kClutchAxis = InputNames::kClutch;
inline constexpr std::string_view kRestartKey = InputNames::kRestartKey;
inline constexpr std::string_view kFullRestartKey = InputNames::kFullRestartKey;
// Turns the riding camera.
inline constexpr std::string_view kCameraAxis = "CameraY";
// Pointer drags on the open screen: the look axes.
inline constexpr std::string_view kMouseXAxis = "Mouse X";
inline constexpr std::string_view kMouseYAxis = "Mouse Y";
// Get on or off the motorcycle.
inline constexpr std::string_view kActionKey = "F";
// Front-end only: shows the controls overlay.
inline constexpr std::string_view kHelpKey = "F1";

}  // namespace quirandel::app::names
