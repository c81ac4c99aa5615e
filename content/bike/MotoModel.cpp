/*
 * Turns a motorcycle's JSON file into a MotoModel and maps model ids to names and back. The
 * file-based ReadMotoModel passes one JsonReader and the parsed document through the Read
 * functions, identity first, because the gear check needs the family flags. They report into a
 * shared ContentProblems list instead of stopping at the first fault, and success means that the
 * list did not grow. The LoadMotoModel overloads turn the list into text, while CheckMotoModels
 * repeats the reading for every model and adds the problems of the lamps.
 */
#include "content/bike/MotoModel.h"

#include "content/bike/MotoLights.h"

#include <array>
#include <nlohmann/json.hpp>

#include "content/catalog/JsonReader.h"

namespace quirandel::content {

namespace {

using nlohmann::json;

// Indexed by the value of Save::Motos, so the order must match the enum. A name left out would
// leave a null pointer at the end of the array, which MotoFromName would then compare with a
// string.
constexpr std::array<const char*, Save::kMotoCount> kNames = {
    "Mobilete",  "Fan125",    "Start",     "Pan160",     "Tifan2016",
    "Tifan2018", "Tifan2019", "Tifan2020", "Hornet2010", "Hornet2014"};

using Need = JsonReader::Need;

// The model file's own rules on top of the shared reader; every member is required unless named
// optional, and a problem keeps the field's default.
void Number(JsonReader& r, const json& obj, const std::string& path, const char* key, float& out,
            Need need = Need::Required) {
    out = r.Number(obj, path, key, out, need);
}

// Zero fails as well as negative numbers. The check looks at what out holds after the read, so it
// also covers a value that was there before.
void Positive(JsonReader& r, const json& obj, const std::string& path, const char* key, float& out) {
    Number(r, obj, path, key, out);
    if (out <= 0.0f) r.Problem(JsonReader::Join(path, key), "must be above 0");
}

void Colour(JsonReader& r, const json& obj, const std::string& path, const char* key, engine::Color& out) {
    // An absent key is no problem here: the colour set in MotoModel stays.
    const json* v = obj.is_object() && obj.contains(key) ? &obj[key] : nullptr;
    if (!v) return;
    float c[3];
    if (!JsonReader::Numbers(*v, 3, c))
        return r.Problem(JsonReader::Join(path, key), "must be [r, g, b] from 0 to 1");
    out = {c[0], c[1], c[2], 1.0f};
}

void Friction(JsonReader& r, const json& obj, const std::string& path, const char* key,
              engine::WheelFrictionCurve& out) {
    const json* v = r.Object(obj, path, key, Need::Required);
    if (!v) return;
    const std::string p = JsonReader::Join(path, key);
    Positive(r, *v, p, "extremumSlip", out.extremumSlip);
    Positive(r, *v, p, "extremumValue", out.extremumValue);
    Positive(r, *v, p, "asymptoteSlip", out.asymptoteSlip);
    Positive(r, *v, p, "asymptoteValue", out.asymptoteValue);
    Number(r, *v, p, "stiffness", out.stiffness, Need::Optional);
    // Equal slips are refused too: extremumSlip 0.4 needs an asymptoteSlip above 0.4, so the two
    // points of the curve stay apart and in order.
    if (out.asymptoteSlip <= out.extremumSlip) r.Problem(p + "/asymptoteSlip", "must be above extremumSlip");
}

void Wheel(JsonReader& r, const json& obj, const std::string& path, const char* key, WheelSettings& w) {
    const json* v = r.Object(obj, path, key, Need::Required);
    if (!v) return;
    const std::string p = JsonReader::Join(path, key);
    w.position = r.Vector(*v, p, "position", w.position, Need::Required);
    Positive(r, *v, p, "radius", w.radius);
    Positive(r, *v, p, "suspensionDistance", w.suspensionDistance);
    Positive(r, *v, p, "spring", w.spring.spring);
    Positive(r, *v, p, "damper", w.spring.damper);
    Number(r, *v, p, "targetPosition", w.spring.targetPosition);
    // Both ends are valid, so 0 and 1 pass.
    if (w.spring.targetPosition < 0.0f || w.spring.targetPosition > 1.0f)
        r.Problem(p + "/targetPosition", "must be from 0 to 1");
    Positive(r, *v, p, "mass", w.mass);
    Number(r, *v, p, "dampingRate", w.dampingRate, Need::Optional);
    Friction(r, *v, p, "forwardFriction", w.forwardFriction);
    Friction(r, *v, p, "sidewaysFriction", w.sidewaysFriction);
}

void ReadGears(JsonReader& r, const json& e, MotoModel& m) {
    const json* gears = r.Array(e, "/engine", "GearRatio");
    if (gears) {
        // The file's table replaces the old one instead of extending it. A bad entry ends the
        // reading there: [2.5, 0, 1.2] leaves only 2.5 in the table and one problem in the list.
        m.GearRatio.clear();
        for (const json& g : *gears) {
            if (!g.is_number() || g.get<float>() <= 0.0f)
                return r.Problem("/engine/GearRatio", "every ratio must be a number above 0");
            m.GearRatio.push_back(g.get<float>());
        }
    }
    // Relies on the family flags that ReadIdentity has set. A model with Motard, Sport or Chop may
    // leave the table out.
    if (!m.Motard && !m.Sport && !m.Chop && m.GearRatio.empty()) {
        r.Problem("/engine/GearRatio", "a model of no family needs its own gear table");
    }
}

void ReadEngine(JsonReader& r, const json& root, MotoModel& m) {
    const json* e = r.Object(root, "", "engine", Need::Required);
    if (!e) return;
    Positive(r, *e, "/engine", "EngineTorque", m.EngineTorque);
    Positive(r, *e, "/engine", "MaxEngineRPM", m.MaxEngineRPM);
    Positive(r, *e, "/engine", "EngineRedline", m.EngineRedline);
    Positive(r, *e, "/engine", "MinEngineRPM", m.MinEngineRPM);
    // Together with the next check this keeps MinEngineRPM < EngineRedline <= MaxEngineRPM: 1200,
    // 9000 and 9000 pass, while a redline of 9500 with a maximum of 9000 is reported.
    if (m.EngineRedline > m.MaxEngineRPM)
        r.Problem("/engine/EngineRedline", "must not be above MaxEngineRPM");
    if (m.MinEngineRPM >= m.EngineRedline) r.Problem("/engine/MinEngineRPM", "must be below EngineRedline");
    ReadGears(r, *e, m);
}

void ReadSteering(JsonReader& r, const json& root, MotoModel& m) {
    const json* c = r.Array(root, "", "wheelbarRestrictCurve");
    if (!c) return;
    // Leaving the key out is the way to keep the default curve; a list that is present but empty
    // is reported.
    if (c->empty()) return r.Problem("/wheelbarRestrictCurve", "expected a list of [km/h, degrees]");
    for (const json& k : *c) {
        float point[2];
        if (!JsonReader::Numbers(k, 2, point))
            return r.Problem("/wheelbarRestrictCurve", "expected a list of [km/h, degrees]");
        // Points are appended, not replaced, so the model must come in with an empty curve.
        m.steeringCurve.emplace_back(point[0], point[1]);
    }
}

void ReadIdentity(JsonReader& r, const json& root, MotoModel& m) {
    const std::string name = r.String(root, "", "Moto", Need::Required);
    // An unknown name leaves m.moto as it was, and the loading goes on to gather further problems.
    if (auto moto = MotoFromName(name)) m.moto = *moto;
    else if (root.contains("Moto") && root["Moto"].is_string()) r.Problem("/Moto", "not a model name");
    m.displayName = r.String(root, "", "displayName");
    // Must follow the lookup of the name, as it falls back to the name of m.moto.
    if (m.displayName.empty()) m.displayName = MotoName(m.moto);
    Number(r, root, "", "cilindrada", m.cilindrada, Need::Optional);
    m.Motard = r.Boolean(root, "", "Motard", m.Motard);
    m.Chop = r.Boolean(root, "", "Chop", m.Chop);
    m.Sport = r.Boolean(root, "", "Sport", m.Sport);
}

void ReadHandling(JsonReader& r, const json& root, MotoModel& m) {
    Number(r, root, "", "crashAngle01", m.crashAngle01);
    Number(r, root, "", "crashAngle02", m.crashAngle02);
    Number(r, root, "", "crashAngle03", m.crashAngle03);
    Number(r, root, "", "crashAngle04", m.crashAngle04);
    // Angles 01 and 02 bound the roll window and 03 and 04 the pitch window, lower bound first: 60
    // with 50 is reported.
    if (m.crashAngle01 > m.crashAngle02) r.Problem("/crashAngle02", "the roll window must not be empty");
    if (m.crashAngle03 > m.crashAngle04) r.Problem("/crashAngle04", "the pitch window must not be empty");
    Number(r, root, "", "normalCoM", m.normalCoM);
    Number(r, root, "", "CoMWhenCrahsed", m.CoMWhenCrahsed);
    Positive(r, root, "", "frontBrakePower", m.frontBrakePower);
    Positive(r, root, "", "airRes", m.airRes);
    m.ESP = r.Boolean(root, "", "ESP", m.ESP);
    Number(r, root, "", "tankLitres", m.tankLitres);
}

void ReadBody(JsonReader& r, const json& root, MotoModel& m) {
    if (const json* b = r.Object(root, "", "body", Need::Required)) {
        Positive(r, *b, "/body", "mass", m.mass);
        Number(r, *b, "/body", "drag", m.drag, Need::Optional);
        Number(r, *b, "/body", "angularDrag", m.angularDrag, Need::Optional);
        m.bodySize = r.Vector(*b, "/body", "size", m.bodySize, Need::Required);
        m.bodyCenter = r.Vector(*b, "/body", "center", m.bodyCenter, Need::Required);
    }
    Wheel(r, root, "", "frontWheel", m.front);
    Wheel(r, root, "", "rearWheel", m.rear);
    // Forward is +z, so this needs both wheels read first. Equal z values fail as well, which
    // includes two wheels left at their default position.
    if (m.front.position.z <= m.rear.position.z)
        r.Problem("/frontWheel/position", "the front wheel must be ahead of the rear wheel");
}

void ReadLook(JsonReader& r, const json& root, MotoModel& m) {
    const json* look = r.Object(root, "", "look");
    // The section is optional; without it the model keeps its default colours.
    if (!look) return;
    Colour(r, *look, "/look", "paint", m.paint);
    Colour(r, *look, "/look", "frame", m.frame);
    Colour(r, *look, "/look", "seat", m.seat);
}

}  // namespace

const char* MotoName(Save::Motos m) {
    int i = static_cast<int>(m);
    // The range check lets a number cast to the enum be passed in: a value outside the table gives
    // "?" instead of reading past its end.
    return i >= 0 && i < Save::kMotoCount ? kNames[static_cast<size_t>(i)] : "?";
}

// The match is exact, including case: "fan125" does not find "Fan125".
std::optional<Save::Motos> MotoFromName(const std::string& name) {
    for (int i = 0; i < Save::kMotoCount; ++i) {
        if (name == kNames[static_cast<size_t>(i)]) return static_cast<Save::Motos>(i);
    }
    return std::nullopt;
}

namespace {

bool ReadMotoModel(const std::string& file, MotoModel& m, ContentProblems& problems) {
    // The list may already hold the problems of other models, so the result compares sizes instead
    // of testing for an empty list. A new check must therefore add a problem, or the file still
    // counts as sound.
    const size_t before = problems.size();
    JsonReader r(file, &problems);
    json root;
    if (r.Load(file, root)) {
        ReadIdentity(r, root, m);
        ReadHandling(r, root, m);
        ReadEngine(r, root, m);
        ReadSteering(r, root, m);
        ReadBody(r, root, m);
        ReadLook(r, root, m);
    }
    return problems.size() == before;
}

std::string Lines(const ContentProblems& problems) {
    // An empty list gives an empty string, which is how callers of the text form recognise
    // success.
    std::string lines;
    for (const ContentProblem& p : problems) lines += p.ToString() + "\n";
    return lines;
}

std::string ModelFile(const std::string& contentDir, Save::Motos moto) {
    return contentDir + "/motos/" + MotoName(moto) + ".json";
}

// Reads <contentDir>/motos/<Name>.json, which must name the model it is read as.
bool ReadMotoModel(const std::string& contentDir, Save::Motos moto, MotoModel& out,
                   ContentProblems& problems) {
    const std::string file = ModelFile(contentDir, moto);
    // The name is compared only once the file itself has read without a problem.
    if (!ReadMotoModel(file, out, problems)) return false;
    if (out.moto == moto) return true;
    // Catches a valid name in the wrong file, such as Start.json holding "Fan125", which
    // ReadIdentity accepts.
    problems.push_back({file, "/Moto", "names another model"});
    return false;
}

}  // namespace

bool LoadMotoModel(const std::string& file, MotoModel& m, std::string& error) {
    ContentProblems problems;
    const bool ok = ReadMotoModel(file, m, problems);
    // Appends, so text already in error is kept, and success adds nothing to it.
    error += Lines(problems);
    return ok;
}

bool LoadMotoModel(const std::string& contentDir, Save::Motos moto, MotoModel& out, std::string& error) {
    ContentProblems problems;
    const bool ok = ReadMotoModel(contentDir, moto, out, problems);
    error += Lines(problems);
    return ok;
}

void CheckMotoModels(const std::string& contentDir, ContentProblems& problems) {
    for (int i = 0; i < Save::kMotoCount; ++i) {
        // Must be new for each file: the steering points are appended, and the flags and numbers
        // would otherwise carry over to the next model.
        MotoModel m;
        ReadMotoModel(contentDir, static_cast<Save::Motos>(i), m, problems);
    }
    // The lamps' section of the same files, read by its own reader.
    std::istringstream lights(CheckMotoLights(contentDir));
    // The lamps' check returns finished lines, so each one goes into the message alone, with file
    // and path left empty because the line's text already comes from a whole problem.
    for (std::string line; std::getline(lights, line);)
        if (!line.empty()) problems.push_back({"", "", line});
}

std::string CheckMotoModels(const std::string& contentDir) {
    ContentProblems problems;
    // Picks the overload that fills a list, so both forms report the same problems in the same
    // order.
    CheckMotoModels(contentDir, problems);
    return Lines(problems);
}

}  // namespace quirandel::content
