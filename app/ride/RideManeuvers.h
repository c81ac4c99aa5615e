#pragma once
#include <optional>
#include <string>
#include <vector>

#include "content/bike/MotoModel.h"

namespace quirandel::app {

// The riding bench: one motorcycle on the flat test track, built headless, driven through its
// named input axes with fixed 0.02 s frames, measuring what a road test measures.
enum class Maneuver { Accel, Brake, Turn, Wheelie, Reverse, Coast };

const std::vector<std::string>& ManeuverNames();
std::optional<Maneuver> ManeuverFromName(const std::string& name);
const char* ManeuverName(Maneuver m);

// Figures of one run; unset where the maneuver does not measure them or did not reach them.
struct RideResult {
    std::string model;
    Maneuver maneuver = Maneuver::Accel;
    std::optional<float> top_speed_kmh;
    std::optional<float> t_0_40_s, t_0_60_s, t_0_100_s;
    bool measuresSprint = false;             // the three times are reported (null when not reached)
    std::optional<float> brake_distance_m;   // from 50 km/h
    std::optional<float> rest_speed_kmh;     // speed reading once stopped
    std::optional<float> lean_deg;           // positive: into the turn
    std::optional<bool> wheelie;             // the wheelie mode came on
    std::optional<float> wheelie_pitch_deg;  // peak nose-up pitch
    std::optional<bool> wheelie_ended;       // it ended when the front wheel landed
    std::optional<float> reverse_speed_kmh;
    std::optional<float> coast_distance_m;
    float fuel_used_l = 0.0f;
    bool fell = false;
    std::string note;  // why a maneuver could not be completed, if it could not
};

RideResult RunManeuver(const content::MotoModel& model, Maneuver maneuver);

// One JSON object with the figures the maneuver measures (unreached sprint times as null).
std::string ToJson(const RideResult& r);
// A readable block of the figures.
std::string ToText(const RideResult& r);

}  // namespace quirandel::app
