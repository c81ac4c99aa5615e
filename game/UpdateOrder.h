#pragma once

#include "engine/ui/InputWidgetOrder.h"

// The game's update order, the one list of it: each component's place in the frame's passes
// (engine::Component::UpdateOrder, lower first; equal places keep creation order). The frame
// itself (input latch, physics steps, Update, routines, animation, LateUpdate) is described at
// engine::World::Frame. A component takes one place for every pass it runs in; places not used
// yet are kept for the subsystems that will take them.
namespace UpdateOrder {

// Once per frame (Update and LateUpdate), in this order.
constexpr int kInputReader =
    engine::kInputWidgetOrder;         // the input reader fills ControlHub; on-screen controls
constexpr int kMountingAndPose = 200;  // getting on and off, the seated pose
constexpr int kFallWatch = 300;
constexpr int kVitals = 400;
constexpr int kGps = 500;
constexpr int kClockAndSky = 600;
constexpr int kPhone = 700;  // battery, casino wheel
constexpr int kPump = 800;
constexpr int kSleeping = 900;  // sleeping at home
constexpr int kEngineSoundAndMirrors = 1000;
constexpr int kDashboard = 1100;
constexpr int kWorkshopTimers = 1200;    // message timer, mirror sliders
constexpr int kAds = 1300;               // advertising events and the house ads' timers
constexpr int kFloatingOrigin = 100000;  // after everything else

// Once per physics step (FixedUpdate), in this order. The trigger-stay handlers (tail scraping,
// handles, workshop entrance, store and wardrobe turntables) follow them: the physics service
// dispatches trigger events after its substep, which runs after every component's FixedUpdate.
constexpr int kRidingDynamics = 2100;
constexpr int kLamps = 2200;
constexpr int kWalkingCharacter = 2300;
constexpr int kHeadLook = 2400;

}  // namespace UpdateOrder
