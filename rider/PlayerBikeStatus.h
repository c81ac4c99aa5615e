#pragma once

// Where the rider is in getting on and off the motorcycle. Crash is never entered by the mounting
// logic: a fall returns him to Idle directly.
enum class PlayerBikeStatus { Idle = 0, GettingOn = 1, Sit = 2, GettingOff = 3, Crash = 4 };

// The name a state snapshot shows.
inline const char* PlayerBikeStatusName(PlayerBikeStatus s) {
    switch (s) {
        case PlayerBikeStatus::Idle: return "Idle";
        case PlayerBikeStatus::GettingOn: return "GettingOn";
        case PlayerBikeStatus::Sit: return "Sit";
        case PlayerBikeStatus::GettingOff: return "GettingOff";
        case PlayerBikeStatus::Crash: return "Crash";
    }
    return "Idle";
}
