/*
 * Turns fields of a parsed JSON file into typed values, recording a problem and handing back a
 * fallback instead of failing. The typed getters look their key up through Field, which alone
 * decides what counts as missing, and then check type and range themselves. Load comes first, and
 * the caller passes the parsed objects back in together with their JSON pointer, which is used
 * only for messages.
 */
#include "content/catalog/JsonReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace quirandel::content {

// On a read or syntax error `out` keeps its earlier value. When the file parses but its top level
// is not an object, `out` already holds that value, so callers must go by the result. Comments in
// the JSON are accepted.
bool JsonReader::Load(const std::string& fullPath, nlohmann::json& out) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        Problem("", "cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number past every range
        Problem("", std::string("is not valid JSON: ") + e.what());
        return false;
    }
    if (!out.is_object()) {
        Problem("", "must hold a JSON object");
        return false;
    }
    return true;
}

void JsonReader::Problem(const std::string& path, const std::string& message) {
    // Counted even without a list to write to, so clean() still tells the truth when `problems_`
    // is null.
    ++problemCount_;
    if (problems_) problems_->push_back({file_, path, message});
}

const nlohmann::json* JsonReader::Field(const nlohmann::json& obj, const std::string& path, const char* key,
                                        Need need) {
    // An explicit null counts as missing, and so does any key looked up in a value that is not an
    // object. The returned pointer points into `obj` and is good only while that stays alive and
    // unchanged.
    if (obj.is_object()) {
        auto it = obj.find(key);
        if (it != obj.end() && !it->is_null()) return &*it;
    }
    if (need == Need::Required) Problem(Join(path, key), "is missing");
    return nullptr;
}

float JsonReader::Number(const nlohmann::json& obj, const std::string& path, const char* key, float fallback,
                         Need need) {
    const nlohmann::json* v = Field(obj, path, key, need);
    if (!v) return fallback;
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
        Problem(Join(path, key), "must be a number");
        return fallback;
    }
    return v->get<float>();
}

float JsonReader::Number(const nlohmann::json& obj, const std::string& path, const char* key, float fallback,
                         float lo, float hi, Need need) {
    // Looked up here first so that a missing required field is reported once: the function returns
    // before the plain overload can look it up again.
    const nlohmann::json* v = Field(obj, path, key, need);
    if (!v) return fallback;
    float n = Number(obj, path, key, fallback, need);
    // A value of the wrong type was already reported by the plain overload; leaving here avoids a
    // second, misleading range message about the fallback.
    if (n == fallback && !v->is_number()) return fallback;
    if (n < lo || n > hi) {
        std::ostringstream range;
        range << "must lie between " << lo << " and " << hi;
        Problem(Join(path, key), range.str());
        return fallback;
    }
    return n;
}

int JsonReader::Integer(const nlohmann::json& obj, const std::string& path, const char* key, int fallback,
                        Need need) {
    const nlohmann::json* v = Field(obj, path, key, need);
    if (!v) return fallback;
    // A number written as 3.0 is stored as floating point and is rejected here, although its value
    // is whole.
    if (!v->is_number_integer()) {
        Problem(Join(path, key), "must be a whole number");
        return fallback;
    }
    // Read as 64 bits first, so 3000000000 is reported as out of range instead of being narrowed
    // to some other int.
    auto n = v->get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) {
        Problem(Join(path, key), "is out of range");
        return fallback;
    }
    return static_cast<int>(n);
}

bool JsonReader::Boolean(const nlohmann::json& obj, const std::string& path, const char* key, bool fallback) {
    const nlohmann::json* v = Field(obj, path, key, Need::Optional);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Problem(Join(path, key), "must be true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string JsonReader::String(const nlohmann::json& obj, const std::string& path, const char* key,
                               Need need) {
    const nlohmann::json* v = Field(obj, path, key, need);
    if (!v) return {};
    if (!v->is_string()) {
        Problem(Join(path, key), "must be a text");
        return {};
    }
    return v->get<std::string>();
}

// On failure `out` may be partly written: [1, "a"] with a count of 2 stores the 1 and then returns
// false. Ground and Vector therefore read into a local array and drop it on failure.
bool JsonReader::Numbers(const nlohmann::json& value, size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

engine::Vector2 JsonReader::Ground(const nlohmann::json& obj, const std::string& path, const char* key,
                                   engine::Vector2 fallback, Need need) {
    const nlohmann::json* v = Field(obj, path, key, need);
    if (!v) return fallback;
    float n[2];
    if (!Numbers(*v, 2, n)) {
        Problem(Join(path, key), "must be a ground position [x, z]");
        return fallback;
    }
    if (std::abs(n[0]) > kFarthest || std::abs(n[1]) > kFarthest) {
        Problem(Join(path, key), "lies more than 5 km from the origin");
        return fallback;
    }
    // The second number is world z, carried in the vector's y.
    return {n[0], n[1]};
}

engine::Vector3 JsonReader::Vector(const nlohmann::json& obj, const std::string& path, const char* key,
                                   engine::Vector3 fallback, Need need) {
    const nlohmann::json* v = Field(obj, path, key, need);
    if (!v) return fallback;
    float n[3];
    if (!Numbers(*v, 3, n)) {
        Problem(Join(path, key), "must be [x, y, z]");
        return fallback;
    }
    if (std::abs(n[0]) > kFarthest || std::abs(n[1]) > kFarthest || std::abs(n[2]) > kFarthest) {
        Problem(Join(path, key), "lies more than 5 km from the origin");
        return fallback;
    }
    return {n[0], n[1], n[2]};
}

const nlohmann::json* JsonReader::Array(const nlohmann::json& obj, const std::string& path, const char* key,
                                        Need need) {
    const nlohmann::json* v = Field(obj, path, key, need);
    if (v && !v->is_array()) {
        Problem(Join(path, key), "must be a list");
        return nullptr;
    }
    return v;
}

const nlohmann::json* JsonReader::Object(const nlohmann::json& obj, const std::string& path, const char* key,
                                         Need need) {
    const nlohmann::json* v = Field(obj, path, key, need);
    if (v && !v->is_object()) {
        Problem(Join(path, key), "must be an object");
        return nullptr;
    }
    return v;
}

}  // namespace quirandel::content
