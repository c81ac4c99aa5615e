#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "content/catalog/ContentProblem.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace quirandel::content {

// Reads typed fields out of one content file and records every problem with the file and the JSON
// pointer of the field. A missing optional field keeps its fallback quietly; a field of the wrong
// type, or a missing required one, is a problem and keeps the fallback too. Never throws.
class JsonReader {
public:
    JsonReader(std::string file, ContentProblems* problems) : file_(std::move(file)), problems_(problems) {}

    enum class Need { Optional, Required };

    // Reads and parses the file at `fullPath`; false (with a problem) when unreadable or not JSON.
    bool Load(const std::string& fullPath, nlohmann::json& out);

    void Problem(const std::string& path, const std::string& message);
    const std::string& file() const { return file_; }
    bool clean() const { return problemCount_ == 0; }

    float Number(const nlohmann::json& obj, const std::string& path, const char* key, float fallback,
                 Need need = Need::Optional);
    // A number that must lie in [lo, hi]; outside, a problem and the fallback.
    float Number(const nlohmann::json& obj, const std::string& path, const char* key, float fallback,
                 float lo, float hi, Need need = Need::Optional);

    // No position of the city may lie further out than this on any axis: it keeps every mesh,
    // graph and picture built from the data to a bounded size.
    static constexpr float kFarthest = 5000.0f;
    int Integer(const nlohmann::json& obj, const std::string& path, const char* key, int fallback,
                Need need = Need::Optional);
    bool Boolean(const nlohmann::json& obj, const std::string& path, const char* key, bool fallback);
    std::string String(const nlohmann::json& obj, const std::string& path, const char* key,
                       Need need = Need::Optional);
    // A ground position [x, z].
    engine::Vector2 Ground(const nlohmann::json& obj, const std::string& path, const char* key,
                           engine::Vector2 fallback, Need need = Need::Optional);
    engine::Vector3 Vector(const nlohmann::json& obj, const std::string& path, const char* key,
                           engine::Vector3 fallback, Need need = Need::Optional);
    // The array or object under `key`, or nullptr (a problem when required or of the wrong kind).
    const nlohmann::json* Array(const nlohmann::json& obj, const std::string& path, const char* key,
                                Need need = Need::Optional);
    const nlohmann::json* Object(const nlohmann::json& obj, const std::string& path, const char* key,
                                 Need need = Need::Optional);

    // The numbers of an array value [a, b, ...] of exactly `count` finite numbers, or false.
    static bool Numbers(const nlohmann::json& value, size_t count, float* out);
    static std::string Join(const std::string& path, const std::string& key) { return path + "/" + key; }
    static std::string Join(const std::string& path, size_t index) {
        return path + "/" + std::to_string(index);
    }

private:
    const nlohmann::json* Field(const nlohmann::json& obj, const std::string& path, const char* key,
                                Need need);

    std::string file_;
    ContentProblems* problems_;
    int problemCount_ = 0;
};

}  // namespace quirandel::content
