#include "content/bike/MotoModel.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace quirandel::content {

namespace {

using nlohmann::json;

constexpr std::array<const char*, Save::kMotoCount> kNames = {
    "Mobilete", "Fan125", "Start", "Pan160", "Tifan2016", "Tifan2018", "Tifan2019", "Tifan2020",
    "Hornet2010", "Hornet2014"};

// Reads members of a JSON object, collecting one line per problem with its path in the file.
class Reader {
public:
    Reader(std::string file, std::string& errors) : file_(std::move(file)), errors_(errors) {}

    void Fail(const std::string& path, const std::string& problem) {
        errors_ += file_ + ": " + (path.empty() ? "/" : path) + ": " + problem + "\n";
        ok_ = false;
    }
    bool ok() const { return ok_; }

    const json* Member(const json& obj, const std::string& path, const char* key, bool required = true) {
        if (!obj.is_object()) return nullptr;
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(path + "/" + key, "missing");
            return nullptr;
        }
        return &*it;
    }
    void Number(const json& obj, const std::string& path, const char* key, float& out, bool required = true) {
        const json* v = Member(obj, path, key, required);
        if (!v) return;
        if (!v->is_number()) return Fail(path + "/" + key, "expected a number");
        out = v->get<float>();
    }
    void Positive(const json& obj, const std::string& path, const char* key, float& out) {
        Number(obj, path, key, out);
        if (out <= 0.0f) Fail(path + "/" + key, "must be above 0");
    }
    void Bool(const json& obj, const std::string& path, const char* key, bool& out, bool required = true) {
        const json* v = Member(obj, path, key, required);
        if (!v) return;
        if (!v->is_boolean()) return Fail(path + "/" + key, "expected true or false");
        out = v->get<bool>();
    }
    void Vector(const json& obj, const std::string& path, const char* key, engine::Vector3& out) {
        const json* v = Member(obj, path, key);
        if (!v) return;
        if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
            return Fail(path + "/" + key, "expected [x, y, z]");
        }
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }
    void Colour(const json& obj, const std::string& path, const char* key, engine::Color& out) {
        const json* v = Member(obj, path, key, false);
        if (!v) return;
        if (!v->is_array() || v->size() != 3) return Fail(path + "/" + key, "expected [r, g, b] from 0 to 1");
        for (const json& c : *v) {
            if (!c.is_number()) return Fail(path + "/" + key, "expected [r, g, b] from 0 to 1");
        }
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), 1.0f};
    }
    void Friction(const json& obj, const std::string& path, const char* key, engine::WheelFrictionCurve& out) {
        const json* v = Member(obj, path, key);
        if (!v) return;
        std::string p = path + "/" + key;
        if (!v->is_object()) return Fail(p, "expected an object");
        Positive(*v, p, "extremumSlip", out.extremumSlip);
        Positive(*v, p, "extremumValue", out.extremumValue);
        Positive(*v, p, "asymptoteSlip", out.asymptoteSlip);
        Positive(*v, p, "asymptoteValue", out.asymptoteValue);
        Number(*v, p, "stiffness", out.stiffness, false);
        if (out.asymptoteSlip <= out.extremumSlip) Fail(p + "/asymptoteSlip", "must be above extremumSlip");
    }
    void Wheel(const json& obj, const std::string& path, const char* key, WheelSettings& w) {
        const json* v = Member(obj, path, key);
        if (!v) return;
        std::string p = path + "/" + key;
        if (!v->is_object()) return Fail(p, "expected an object");
        Vector(*v, p, "position", w.position);
        Positive(*v, p, "radius", w.radius);
        Positive(*v, p, "suspensionDistance", w.suspensionDistance);
        Positive(*v, p, "spring", w.spring.spring);
        Positive(*v, p, "damper", w.spring.damper);
        Number(*v, p, "targetPosition", w.spring.targetPosition);
        if (w.spring.targetPosition < 0.0f || w.spring.targetPosition > 1.0f) Fail(p + "/targetPosition", "must be from 0 to 1");
        Positive(*v, p, "mass", w.mass);
        Number(*v, p, "dampingRate", w.dampingRate, false);
        Friction(*v, p, "forwardFriction", w.forwardFriction);
        Friction(*v, p, "sidewaysFriction", w.sidewaysFriction);
    }

private:
    std::string file_;
    std::string& errors_;
    bool ok_ = true;
};

void ReadEngine(Reader& r, const json& root, MotoModel& m) {
    const json* e = r.Member(root, "", "engine");
    if (!e) return;
    if (!e->is_object()) return r.Fail("/engine", "expected an object");
    r.Positive(*e, "/engine", "EngineTorque", m.EngineTorque);
    r.Positive(*e, "/engine", "MaxEngineRPM", m.MaxEngineRPM);
    r.Positive(*e, "/engine", "EngineRedline", m.EngineRedline);
    r.Positive(*e, "/engine", "MinEngineRPM", m.MinEngineRPM);
    if (m.EngineRedline > m.MaxEngineRPM) r.Fail("/engine/EngineRedline", "must not be above MaxEngineRPM");
    if (m.MinEngineRPM >= m.EngineRedline) r.Fail("/engine/MinEngineRPM", "must be below EngineRedline");
    const json* gears = r.Member(*e, "/engine", "GearRatio", false);
    if (gears) {
        if (!gears->is_array()) return r.Fail("/engine/GearRatio", "expected a list of ratios");
        m.GearRatio.clear();
        for (const json& g : *gears) {
            if (!g.is_number() || g.get<float>() <= 0.0f) return r.Fail("/engine/GearRatio", "every ratio must be a number above 0");
            m.GearRatio.push_back(g.get<float>());
        }
    }
    if (!m.Motard && !m.Sport && !m.Chop && m.GearRatio.empty()) {
        r.Fail("/engine/GearRatio", "a model of no family needs its own gear table");
    }
}

void ReadSteering(Reader& r, const json& root, MotoModel& m) {
    const json* c = r.Member(root, "", "wheelbarRestrictCurve", false);
    if (!c) return;
    if (!c->is_array() || c->empty()) return r.Fail("/wheelbarRestrictCurve", "expected a list of [km/h, degrees]");
    for (const json& k : *c) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
            return r.Fail("/wheelbarRestrictCurve", "expected a list of [km/h, degrees]");
        }
        m.steeringCurve.emplace_back(k[0].get<float>(), k[1].get<float>());
    }
}

}  // namespace

const char* MotoName(Save::Motos m) {
    int i = static_cast<int>(m);
    return i >= 0 && i < Save::kMotoCount ? kNames[static_cast<size_t>(i)] : "?";
}

std::optional<Save::Motos> MotoFromName(const std::string& name) {
    for (int i = 0; i < Save::kMotoCount; ++i) {
        if (name == kNames[static_cast<size_t>(i)]) return static_cast<Save::Motos>(i);
    }
    return std::nullopt;
}

bool LoadMotoModel(const std::string& file, MotoModel& m, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error += file + ": cannot be read\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    json root = json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error += file + ": not a JSON object\n";
        return false;
    }
    Reader r(file, error);
    const json* name = r.Member(root, "", "Moto");
    if (name) {
        auto moto = name->is_string() ? MotoFromName(name->get<std::string>()) : std::nullopt;
        if (moto) m.moto = *moto;
        else r.Fail("/Moto", "not a model name");
    }
    if (const json* d = r.Member(root, "", "displayName", false); d && d->is_string()) {
        m.displayName = d->get<std::string>();
    } else if (d) {
        r.Fail("/displayName", "expected a text");
    }
    if (m.displayName.empty()) m.displayName = MotoName(m.moto);
    r.Number(root, "", "cilindrada", m.cilindrada, false);
    r.Bool(root, "", "Motard", m.Motard, false);
    r.Bool(root, "", "Chop", m.Chop, false);
    r.Bool(root, "", "Sport", m.Sport, false);
    r.Number(root, "", "crashAngle01", m.crashAngle01);
    r.Number(root, "", "crashAngle02", m.crashAngle02);
    r.Number(root, "", "crashAngle03", m.crashAngle03);
    r.Number(root, "", "crashAngle04", m.crashAngle04);
    if (m.crashAngle01 > m.crashAngle02) r.Fail("/crashAngle02", "the roll window must not be empty");
    if (m.crashAngle03 > m.crashAngle04) r.Fail("/crashAngle04", "the pitch window must not be empty");
    r.Number(root, "", "normalCoM", m.normalCoM);
    r.Number(root, "", "CoMWhenCrahsed", m.CoMWhenCrahsed);
    r.Positive(root, "", "frontBrakePower", m.frontBrakePower);
    r.Positive(root, "", "airRes", m.airRes);
    r.Bool(root, "", "ESP", m.ESP, false);
    r.Number(root, "", "tankLitres", m.tankLitres);
    ReadEngine(r, root, m);
    ReadSteering(r, root, m);
    if (const json* b = r.Member(root, "", "body")) {
        if (!b->is_object()) {
            r.Fail("/body", "expected an object");
        } else {
            r.Positive(*b, "/body", "mass", m.mass);
            r.Number(*b, "/body", "drag", m.drag, false);
            r.Number(*b, "/body", "angularDrag", m.angularDrag, false);
            r.Vector(*b, "/body", "size", m.bodySize);
            r.Vector(*b, "/body", "center", m.bodyCenter);
        }
    }
    r.Wheel(root, "", "frontWheel", m.front);
    r.Wheel(root, "", "rearWheel", m.rear);
    if (m.front.position.z <= m.rear.position.z) r.Fail("/frontWheel/position", "the front wheel must be ahead of the rear wheel");
    const json* look = r.Member(root, "", "look", false);
    if (look && !look->is_object()) r.Fail("/look", "expected an object");
    if (look && look->is_object()) {
        r.Colour(*look, "/look", "paint", m.paint);
        r.Colour(*look, "/look", "frame", m.frame);
        r.Colour(*look, "/look", "seat", m.seat);
    }
    return r.ok();
}

bool LoadMotoModel(const std::string& contentDir, Save::Motos moto, MotoModel& out, std::string& error) {
    bool ok = LoadMotoModel(contentDir + "/motos/" + MotoName(moto) + ".json", out, error);
    if (ok && out.moto != moto) {
        error += contentDir + "/motos/" + MotoName(moto) + ".json: /Moto: names another model\n";
        return false;
    }
    return ok;
}

std::string CheckMotoModels(const std::string& contentDir) {
    std::string problems;
    for (int i = 0; i < Save::kMotoCount; ++i) {
        MotoModel m;
        LoadMotoModel(contentDir, static_cast<Save::Motos>(i), m, problems);
    }
    return problems;
}

}  // namespace quirandel::content
