#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/FileLayer.h"

namespace engine {

// The key-value settings store: ints, floats and texts kept in one JSON file ("settings.json"
// in the config directory), replaced atomically. A change is written at once unless write-through
// is switched off, in which case Save() writes it. A corrupt file is kept aside, reported in
// loadMessage() and the log, and the store starts from no keys.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    // A settings file is a flat list of keys; this is far beyond any real one.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    enum class Access { ReadWrite, ReadOnly };
    // ReadOnly is for the tools that only look: a corrupt file is reported but left where it is,
    // and nothing is ever written.
    explicit SettingsStore(std::filesystem::path file, FileLayer& layer = FileLayer::System(),
                           Access access = Access::ReadWrite);

    bool HasKey(std::string_view key) const;
    // A key holding another kind of value reads as absent. GetFloat also reads ints.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Each returns false when write-through is on and the file could not be written (the value
    // is still kept in memory and written by the next successful save).
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes the file now. False and lastError() on failure; the file on disk is then unchanged.
    bool Save();

    void SetWriteThrough(bool on) { writeThrough_ = on; }
    // Every key and its value (tools that show the settings).
    const nlohmann::json& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }
    // Empty, or what was wrong with the file when it was read (and where it was kept).
    const std::string& loadMessage() const { return loadMessage_; }
    const std::string& lastError() const { return lastError_; }

private:
    void Load();
    bool Changed();

    std::filesystem::path file_;
    FileLayer* layer_;
    nlohmann::json values_ = nlohmann::json::object();
    bool writeThrough_ = true;
    Access access_ = Access::ReadWrite;
    std::string loadMessage_;
    std::string lastError_;
};

}  // namespace engine
