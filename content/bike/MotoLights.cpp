/*
 * Fills a MotoLights from the "lights" section of a model's JSON file and checks that section for
 * every model. LoadMotoLights passes the current values of its output to a JsonReader as
 * fallbacks, so what the caller hands in decides what a bad field falls back to. ReadColor and
 * ReadDashboard add their own rules through the same reader, which gathers the problems while
 * reading goes on. CheckMotoLights runs the loader over all models with one shared problem list
 * and turns that list into text.
 */
#include "content/bike/MotoLights.h"

#include "content/bike/MotoModel.h"
#include "content/catalog/JsonReader.h"

namespace quirandel::content {

namespace {

using nlohmann::json;
using Need = JsonReader::Need;

// One channel outside 0..1 rejects the whole colour: [0.5, 1.2, 0] is reported and the fallback
// comes back unchanged, alpha included. An accepted colour gets alpha 1, since only three channels
// are read.
engine::Color ReadColor(JsonReader& r, const json& obj, const std::string& path, const char* key,
                        engine::Color fallback) {
    const engine::Vector3 v = r.Vector(obj, path, key, {fallback.r, fallback.g, fallback.b});
    for (float c : {v.x, v.y, v.z}) {
        if (c < 0.0f || c > 1.0f) {
            r.Problem(JsonReader::Join(path, key), "colour channels must lie in 0..1");
            return fallback;
        }
    }
    return {v.x, v.y, v.z, 1.0f};
}

void ReadDashboard(JsonReader& r, const json& obj, const std::string& path, DashboardSettings& d) {
    d.position = r.Vector(obj, path, "position", d.position, Need::Required);
    d.digital = r.Boolean(obj, path, "digital", d.digital);
    d.speedDigits = r.Boolean(obj, path, "speedDigits", d.speedDigits);
    d.gearLetter = r.Boolean(obj, path, "gearLetter", d.gearLetter);
    d.rpmBar = r.Boolean(obj, path, "rpmBar", d.rpmBar);
    d.fuelBar = r.Boolean(obj, path, "fuelBar", d.fuelBar);
    d.speedNeedle = r.Boolean(obj, path, "speedNeedle", d.speedNeedle);
    d.revNeedle = r.Boolean(obj, path, "revNeedle", d.revNeedle);
    d.revNeedleReversed = r.Boolean(obj, path, "revNeedleReversed", d.revNeedleReversed);
    d.fuelNeedle = r.Boolean(obj, path, "fuelNeedle", d.fuelNeedle);
    // Judged after the reads, on the flags as they ended up, defaults included: speedDigits true
    // with digital left at false is a problem, while the needles need no panel.
    if (!d.digital && (d.speedDigits || d.gearLetter || d.rpmBar || d.fuelBar))
        r.Problem(path, "digits and bars need the digital panel (\"digital\": true)");
}

}  // namespace

bool LoadMotoLights(const std::string& contentDir, Save::Motos model, MotoLights& out,
                    ContentProblems* problems) {
    const std::string file = std::string("motos/") + MotoName(model) + ".json";
    // Stands in when the caller passes null, so the reader has a list to write to either way.
    ContentProblems local;
    JsonReader r(file, problems ? problems : &local);
    json doc;
    // Both early returns come before out is touched, so the caller's values stay whole.
    if (!r.Load(contentDir + "/" + file, doc)) return false;
    const json* lights = r.Object(doc, "", "lights", Need::Required);
    if (!lights) return false;
    const std::string p = "/lights";
    // More than a few seconds per blink is no blinker; below 2 steps it could never glow.
    out.blinkPeriodSteps = r.Integer(*lights, p, "blinkPeriodSteps", out.blinkPeriodSteps);
    // Both ends are allowed; 1 or 501 is reported and replaced by 40, the struct's own default.
    if (out.blinkPeriodSteps < 2 || out.blinkPeriodSteps > 500) {
        r.Problem(p + "/blinkPeriodSteps", "must lie in 2..500");
        out.blinkPeriodSteps = 40;
    }
    // A missing group skips only its own fields; the later groups are still read, so one run
    // reports on them all.
    if (const json* h = r.Object(*lights, p, "headlight", Need::Required)) {
        const std::string hp = p + "/headlight";
        out.headlight = r.Vector(*h, hp, "position", out.headlight, Need::Required);
        out.bulbColor = ReadColor(r, *h, hp, "bulbColor", out.bulbColor);
        out.beamRange = r.Number(*h, hp, "beamRange", out.beamRange, 1.0f, 500.0f);
        out.beamAngle = r.Number(*h, hp, "beamAngle", out.beamAngle, 1.0f, 179.0f);
        out.beamIntensity = r.Number(*h, hp, "beamIntensity", out.beamIntensity, 0.0f, 100.0f);
        out.beamPitch = r.Number(*h, hp, "beamPitch", out.beamPitch, -45.0f, 45.0f);
    }
    if (const json* t = r.Object(*lights, p, "tailLight", Need::Required)) {
        const std::string tp = p + "/tailLight";
        out.tailLight = r.Vector(*t, tp, "position", out.tailLight, Need::Required);
        out.tailColor = ReadColor(r, *t, tp, "color", out.tailColor);
        out.tailGlow = ReadColor(r, *t, tp, "glow", out.tailGlow);
    }
    if (const json* b = r.Object(*lights, p, "blinkers", Need::Required)) {
        const std::string bp = p + "/blinkers";
        out.frontBlinker = r.Vector(*b, bp, "front", out.frontBlinker, Need::Required);
        out.rearBlinker = r.Vector(*b, bp, "rear", out.rearBlinker, Need::Required);
        out.blinkerColor = ReadColor(r, *b, bp, "color", out.blinkerColor);
        out.blinkerGlow = ReadColor(r, *b, bp, "glow", out.blinkerGlow);
    }
    if (const json* d = r.Object(*lights, p, "dashboard", Need::Required))
        ReadDashboard(r, *d, p + "/dashboard", out.dashboard);
    // When this is false, out may still have changed: fields that read well are already stored.
    return r.clean();
}

std::string CheckMotoLights(const std::string& contentDir) {
    ContentProblems problems;
    for (int i = 0; i < Save::kMotoCount; ++i) {
        // A new object per model, so values from one file never become the fallbacks of the next.
        MotoLights lights;
        LoadMotoLights(contentDir, static_cast<Save::Motos>(i), lights, &problems);
    }
    std::string out;
    for (const ContentProblem& p : problems) out += p.ToString() + "\n";
    return out;
}

}  // namespace quirandel::content
