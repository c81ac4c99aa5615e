#pragma once
#include <string_view>

// Every virtual axis and key the riding logic reads through engine::Input. The front end maps the
// keyboard, mouse, controllers and the on-screen widgets onto exactly these names; nothing else
// is read by the riding input.
namespace InputNames {

// Axes (floats).
// Throttle (> 0) or front brake (< 0), -1..1.
inline constexpr std::string_view kThrottle = "FIXO";
// Steering from the arrow buttons and from the on-screen handlebar, -1 (left)..1 (right).
inline constexpr std::string_view kSteerArrows = "SetaHorizontal";
// Steering from device tilt, -1..1 (the tilt control set; on the desktop a controller stick).
inline constexpr std::string_view kSteerTilt = "InclinacaoHorizontal";
// Rider leaning forward (> 0) or back (< 0), -1..1 (values beyond are clamped).
inline constexpr std::string_view kLeanForward = "VerticalPiloto";
// Rider leaning right (> 0) or left (< 0), -1..1 (values beyond are clamped).
inline constexpr std::string_view kLeanSide = "HorizontalPiloto";
// Front-brake control: any value below 0 brakes fully (it overrides the throttle).
inline constexpr std::string_view kFrontBrake = "FrontBrake";
// Rear-brake pedal: held only when it reads exactly 1 (doubles as reverse at a standstill).
inline constexpr std::string_view kRearBrake = "RearBrake";
// Clutch lever: held while above 0.
inline constexpr std::string_view kClutch = "Embreagem";

// The cameras: turning the riding camera, the look axes of pointer drags on the open screen (one
// frame's movement, scaled to degrees-ish units), and the zoom steps of one frame (> 0: nearer).
inline constexpr std::string_view kCameraAxis = "CameraY";
inline constexpr std::string_view kMouseXAxis = "Mouse X";
inline constexpr std::string_view kMouseYAxis = "Mouse Y";
inline constexpr std::string_view kZoomAxis = "Mouse ScrollWheel";

// Keys (held state).
// Restarts the engine.
inline constexpr std::string_view kRestartKey = "R";
// Puts a fallen motorcycle back on its wheels.
inline constexpr std::string_view kFullRestartKey = "RightShift";

// The steering axis names a control set may choose (ControlHub::stringHorizontal).
inline constexpr std::string_view kSteerAxisOfMode[3] = {kSteerTilt, kSteerArrows, kSteerArrows};

}  // namespace InputNames

// The three one-shot HUD buttons (wheelie, get on/off, mirror) and the five riding switches are
// widgets wired in the game scene (Interface::controles, Interface::comandosDaMoto), not names here.
