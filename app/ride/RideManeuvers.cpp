/*
 * Runs one scripted ride per call and turns what it measured into a result, which can then be
 * written as JSON or text. RunManeuver builds a fresh track with a settled motorcycle, hands it to
 * the function for the chosen maneuver, then adds the fuel used and whether it fell. Those
 * functions set input axes, step the world a frame at a time and read speed, position or angles
 * between steps. An axis is set once and left until changed, so each function must release what an
 * earlier phase opened.
 */
#include "app/ride/RideManeuvers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "content/GameScene.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

namespace quirandel::app {

using namespace quirandel::content;

namespace {

constexpr float kFrame = 0.02f;
constexpr float kWheeliePitch = 30.0f;  // nose-up degrees the bench rider holds a wheelie at

// One motorcycle on the test track, driven through the input axes one 0.02 s frame at a time.
class Track {
public:
    // The rig is filled in while the scene is built, so the controller pointer can be taken only
    // afterwards. Fuel is noted after the settling second, which therefore does not count as used,
    // but the clock has already reached about 1 s when a maneuver starts.
    explicit Track(const MotoModel& model) {
        world_.BuildScene("ride", [&](engine::Scene& s) {
            BuildTestTrack(s);
            rig_ = BuildRidingRig(s, model, kTestTrackStart, true);
        });
        bike_ = rig_.moto.controller;
        Run(1.0f);  // the suspension settles
        fuel0_ = bike_->gasolina;
    }

    void Axis(std::string_view name, float v) { world_.input.SetAxis(name, v); }
    void Release() { world_.input.ReleaseAll(); }
    void Step() {
        world_.Frame(kFrame);
        time_ += kFrame;
        // Latched, so a fall at any moment, settling included, stays in the result even if the
        // controller later clears its flag.
        fell_ = fell_ || bike_->crashed;
    }
    void Run(float seconds) {
        // Rounding keeps float error from dropping a frame: 0.4 s over 0.02 s gives 20 steps even
        // if the quotient comes out just under 20.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) Step();
    }
    // Full throttle until the speed reading reaches `kmh`; false if it does not within `limit` s.
    bool ReachSpeed(float kmh, float limit = 120.0f) {
        // The throttle is still fully open on return, whatever the outcome, so the caller has to
        // set it for its next phase. A crash also returns false.
        Axis(InputNames::kThrottle, 1.0f);
        for (float t = 0; t < limit; t += kFrame) {
            if (bike_->bikeSpeed >= kmh) return true;
            if (bike_->crashed) return false;
            Step();
        }
        return false;
    }
    // Throttle that holds `kmh`.
    void HoldSpeed(float kmh) {
        // Proportional control round a quarter throttle: for a target of 40, a reading of 35 gives
        // 5 * 0.15 + 0.25 = 1.0, 40 gives 0.25, and about 41.7 or more closes it. It sets the axis
        // for the current reading only, so it has to be called before each step.
        Axis(InputNames::kThrottle,
             engine::Mathf::Clamp((kmh - bike_->bikeSpeed) * 0.15f + 0.25f, 0.0f, 1.0f));
    }

    BikeController& bike() { return *bike_; }
    ControlHub& hub() { return *rig_.hub; }
    engine::Vector3 position() const { return rig_.moto.root->transform().position(); }
    float forwardSpeed() const {
        return engine::Vector3::Dot(rig_.moto.body->velocity(), rig_.moto.root->transform().forward());
    }
    // Signed readings: roll > 0 leaning left, pitch > 0 nose down.
    float roll() const { return Signed(rig_.moto.root->transform().eulerAngles().z); }
    float pitch() const { return Signed(rig_.moto.root->transform().eulerAngles().x); }
    float fuelUsed() const { return fuel0_ - bike_->gasolina; }
    bool fell() const { return fell_; }
    float time() const { return time_; }

private:
    // Folds angles above 180 to negative ones, so 350 becomes -10 and small tilts either way stay
    // near zero.
    static float Signed(float a) { return a > 180.0f ? a - 360.0f : a; }
    engine::World world_;
    RidingRig rig_;
    BikeController* bike_ = nullptr;
    float fuel0_ = 0.0f;
    float time_ = 0.0f;
    bool fell_ = false;
};

float Horizontal(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Steps until the motorcycle has stopped (or `limit` s); true if it stopped.
bool WaitForStop(Track& t, float limit) {
    int still = 0;
    engine::Vector3 last = t.position();
    for (float s = 0; s < limit; s += kFrame) {
        t.Step();
        engine::Vector3 p = t.position();
        // Moving less than 0.1 mm in a frame counts as still. It takes 25 such frames in a row,
        // half a second, to count as stopped; one larger movement starts the count again. This
        // catches a motorcycle at rest whose speed reading stays above zero.
        still = Horizontal(p, last) < 1e-4f ? still + 1 : 0;
        last = p;
        if (t.bike().bikeSpeed <= 0.0f || still >= 25) return true;
    }
    return false;
}

void Accel(Track& t, RideResult& r) {
    r.measuresSprint = true;
    t.Axis(InputNames::kThrottle, 1.0f);
    // Times are taken relative to this, since the track's clock already includes the settling
    // second.
    const float start = t.time();
    float top = 0.0f, mark = 0.0f, markAt = 0.0f;
    while (t.time() - start < 120.0f && !t.bike().crashed) {
        t.Step();
        const float v = t.bike().bikeSpeed, at = t.time() - start;
        // Each time is stored only while unset, so it keeps the first crossing even if the speed
        // dips and crosses again.
        if (!r.t_0_40_s && v >= 40.0f) r.t_0_40_s = at;
        if (!r.t_0_60_s && v >= 60.0f) r.t_0_60_s = at;
        if (!r.t_0_100_s && v >= 100.0f) r.t_0_100_s = at;
        top = std::max(top, v);
        // The mark moves only on a gain of more than 0.5 km/h since the last mark: from 80.0 the
        // reading must pass 80.5. Small wobbles therefore cannot postpone the end of the run,
        // while slow but real gains add up and do.
        if (v > mark + 0.5f) {
            mark = v;
            markAt = at;
        }
        if (at - markAt > 8.0f) break;  // under half a km/h gained in 8 s: top speed
    }
    r.top_speed_kmh = top;
}

void Brake(Track& t, RideResult& r) {
    if (!t.ReachSpeed(50.0f)) {
        r.note = "does not reach 50 km/h";
        return;
    }
    t.Axis(InputNames::kThrottle, 0.0f);
    t.Axis(InputNames::kFrontBrake, -1.0f);
    const engine::Vector3 from = t.position();
    // The distance is recorded even when this runs out of time; the note then tells that it is not
    // a full stop.
    if (!WaitForStop(t, 20.0f)) r.note = "did not stop within 20 s";
    r.brake_distance_m = Horizontal(t.position(), from);
    // One more second with the brake still held, so the reading shows whether the speed stays down
    // after the stop.
    t.Run(1.0f);
    r.rest_speed_kmh = t.bike().bikeSpeed;
}

void Turn(Track& t, RideResult& r) {
    if (!t.ReachSpeed(40.0f)) {
        r.note = "does not reach 40 km/h";
        return;
    }
    // A steady right-hand turn at 40 km/h; the lean is averaged over its last seconds.
    t.Axis(InputNames::kSteerArrows, 0.35f);
    float sum = 0.0f;
    int n = 0;
    for (float s = 0; s < 10.0f && !t.bike().crashed; s += kFrame) {
        t.HoldSpeed(40.0f);
        t.Step();
        // The first 6 s let the lean settle; the remaining 4 s give about 200 samples. After a
        // crash before that there are none, and the lean stays unset rather than zero.
        if (s >= 6.0f) {
            sum += -t.roll();  // leaning right is a negative roll
            ++n;
        }
    }
    if (n > 0) r.lean_deg = sum / static_cast<float>(n);
}

void Wheelie(Track& t, RideResult& r) {
    if (!t.ReachSpeed(30.0f)) {
        r.note = "does not reach 30 km/h";
        return;
    }
    // Clutch in for 0.4 s with the throttle open, then popped.
    t.Axis(InputNames::kClutch, 1.0f);
    // ReachSpeed left the throttle open, so the engine is driven against the pulled clutch for
    // these 20 frames.
    t.Run(0.4f);
    t.Axis(InputNames::kClutch, 0.0f);
    bool on = false;
    float peak = 0.0f;
    // The rider holds the wheelie: throttle open below the balance pitch, closed above it.
    for (float s = 0; s < 2.5f && !t.bike().crashed; s += kFrame) {
        // Pitch is negative with the nose up, hence the sign change: a pitch of -25 is 25 degrees
        // up and keeps the throttle open, -32 closes it.
        t.Axis(InputNames::kThrottle, -t.pitch() < kWheeliePitch ? 1.0f : 0.0f);
        t.Step();
        // Latched, so a wheelie that comes on briefly still counts.
        on = on || t.hub().grau;
        peak = std::max(peak, -t.pitch());
    }
    r.wheelie = on;
    r.wheelie_pitch_deg = peak;
    // Throttle closed: the front wheel comes down and the wheelie ends.
    t.Axis(InputNames::kThrottle, 0.0f);
    bool ended = false;
    // Skipped when no wheelie came on, which leaves the ended flag false. If the mode already went
    // off during the hold, the first step here reports it as ended.
    for (float s = 0; s < 4.0f && on && !ended && !t.bike().crashed; s += kFrame) {
        t.Step();
        ended = !t.hub().grau;
    }
    r.wheelie_ended = on && ended;
}

void Reverse(Track& t, RideResult& r) {
    t.Axis(InputNames::kRearBrake, 1.0f);
    float fastest = 0.0f;
    bool engaged = false;
    for (float s = 0; s < 4.0f && !t.bike().crashed; s += kFrame) {
        t.Step();
        engaged = engaged || t.bike().isReverseOn;
        // The speed reading counts only while reverse is on and the body really moves backwards,
        // so forward rolling cannot raise the figure.
        if (t.bike().isReverseOn && t.forwardSpeed() < 0.0f) fastest = std::max(fastest, t.bike().bikeSpeed);
    }
    if (!engaged) r.note = "reverse did not engage";
    r.reverse_speed_kmh = fastest;
    t.Axis(InputNames::kRearBrake, 0.0f);
    WaitForStop(t, 5.0f);
    t.Run(0.5f);
    r.rest_speed_kmh = t.bike().bikeSpeed;
}

void Coast(Track& t, RideResult& r) {
    // The result is ignored on purpose: a model that cannot reach 60 km/h within 60 s coasts from
    // the speed it has, and that starting speed is what the top speed field holds here.
    t.ReachSpeed(60.0f, 60.0f);
    r.top_speed_kmh = t.bike().bikeSpeed;
    t.Axis(InputNames::kThrottle, 0.0f);
    const engine::Vector3 from = t.position();
    // The rest speed stays unset if it is still rolling after 60 s; the distance is recorded
    // either way.
    if (WaitForStop(t, 60.0f)) r.rest_speed_kmh = t.bike().bikeSpeed;
    r.coast_distance_m = Horizontal(t.position(), from);
}

// Must keep the order of the Maneuver enum, because names and values are converted by index:
// "wheelie" is at 3, as is Maneuver::Wheelie.
const std::vector<std::string> kNames = {"accel", "brake", "turn", "wheelie", "reverse", "coast"};

std::string Fixed(std::optional<float> v, int decimals) {
    if (!v) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(*v));
    return buf;
}

}  // namespace

const std::vector<std::string>& ManeuverNames() { return kNames; }

std::optional<Maneuver> ManeuverFromName(const std::string& name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Maneuver>(i);
    }
    return std::nullopt;
}

// The pointer belongs to the static list, so callers need not free it. The value must be a
// declared enumerator, as the index is not checked.
const char* ManeuverName(Maneuver m) { return kNames[static_cast<size_t>(m)].c_str(); }

RideResult RunManeuver(const MotoModel& model, Maneuver maneuver) {
    RideResult r;
    r.model = MotoName(model.moto);
    r.maneuver = maneuver;
    Track t(model);
    switch (maneuver) {
        case Maneuver::Accel: Accel(t, r); break;
        case Maneuver::Brake: Brake(t, r); break;
        case Maneuver::Turn: Turn(t, r); break;
        case Maneuver::Wheelie: Wheelie(t, r); break;
        case Maneuver::Reverse: Reverse(t, r); break;
        case Maneuver::Coast: Coast(t, r); break;
    }
    r.fuel_used_l = t.fuelUsed();
    r.fell = t.fell();
    return r;
}

std::string ToJson(const RideResult& r) {
    nlohmann::ordered_json j;
    // Tests whether a figure is present, not its value, so a measured false or 0 is written and
    // only an unset one is left out. It is generic to take both float and bool optionals.
    auto put = [&j](const char* key, const auto& v) {
        if (v) j[key] = *v;
    };
    auto putOrNull = [&j](const char* key, const std::optional<float>& v) {
        if (v) j[key] = *v;
        else j[key] = nullptr;
    };
    j["model"] = r.model;
    j["maneuver"] = ManeuverName(r.maneuver);
    put("top_speed_kmh", r.top_speed_kmh);
    if (r.measuresSprint) {
        putOrNull("t_0_40_s", r.t_0_40_s);
        putOrNull("t_0_60_s", r.t_0_60_s);
        putOrNull("t_0_100_s", r.t_0_100_s);
    }
    put("brake_distance_m", r.brake_distance_m);
    put("rest_speed_kmh", r.rest_speed_kmh);
    put("lean_deg", r.lean_deg);
    put("wheelie", r.wheelie);
    put("wheelie_pitch_deg", r.wheelie_pitch_deg);
    put("wheelie_ended", r.wheelie_ended);
    put("reverse_speed_kmh", r.reverse_speed_kmh);
    put("coast_distance_m", r.coast_distance_m);
    j["fuel_used_l"] = r.fuel_used_l;
    j["fell"] = r.fell;
    if (!r.note.empty()) j["note"] = r.note;
    return j.dump();
}

std::string ToText(const RideResult& r) {
    std::string s = r.model + " " + ManeuverName(r.maneuver) + "\n";
    auto line = [&s](const char* label, const std::string& v) {
        s += std::string("  ") + label + ": " + v + "\n";
    };
    if (r.top_speed_kmh) line("top speed (km/h)", Fixed(r.top_speed_kmh, 1));
    if (r.measuresSprint) {
        // An unreached time prints as "-", where the JSON has null.
        line("0-40 km/h (s)", Fixed(r.t_0_40_s, 2));
        line("0-60 km/h (s)", Fixed(r.t_0_60_s, 2));
        line("0-100 km/h (s)", Fixed(r.t_0_100_s, 2));
    }
    if (r.brake_distance_m) line("braking from 50 km/h (m)", Fixed(r.brake_distance_m, 1));
    if (r.rest_speed_kmh) line("speed once stopped (km/h)", Fixed(r.rest_speed_kmh, 1));
    if (r.lean_deg) line("lean into the turn at 40 km/h (deg)", Fixed(r.lean_deg, 1));
    if (r.wheelie) line("wheelie", *r.wheelie ? "yes" : "no");
    if (r.wheelie_pitch_deg) line("peak wheelie pitch (deg)", Fixed(r.wheelie_pitch_deg, 1));
    if (r.wheelie_ended) line("wheelie ended on landing", *r.wheelie_ended ? "yes" : "no");
    if (r.reverse_speed_kmh) line("reverse speed (km/h)", Fixed(r.reverse_speed_kmh, 1));
    if (r.coast_distance_m) line("coasting distance (m)", Fixed(r.coast_distance_m, 1));
    line("fuel used (l)", Fixed(r.fuel_used_l, 3));
    line("fell", r.fell ? "yes" : "no");
    if (!r.note.empty()) line("note", r.note);
    return s;
}

}  // namespace quirandel::app
