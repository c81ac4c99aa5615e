/*
 * Holds the settings as one JSON object in memory: the constructor reads it from the file, lookups
 * answer from it and a save writes the whole object back. Setters edit the memory first and then
 * go through Changed(), which saves at once or leaves the write to a later Save(). A load that
 * fails leaves values_ as the empty object it starts as, so lookups return their defaults. What
 * went wrong at load stays in loadMessage_, while lastError_ follows the saves.
 */
#include "engine/platform/SettingsStore.h"

#include <cstdint>
#include <limits>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/StoragePaths.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

// The layer is kept as a pointer, so it must outlive the store.
SettingsStore::SettingsStore(fs::path file, FileLayer& layer, Access access)
    : file_(std::move(file)), layer_(&layer), access_(access) {
    Load();
}

void SettingsStore::Load() {
    AtomicFile::ReadResult read = AtomicFile::Read(file_, kMaxFileBytes);
    // A missing file is no error: the store stays empty and loadMessage_ blank.
    if (read.status == AtomicFile::ReadResult::Status::Missing) return;
    // A read error says nothing about the content, so the file isn't moved aside. A file over the
    // size limit goes on and is handled as corrupt.
    if (!read.ok() && !read.tooLarge) {
        loadMessage_ = "settings: " + read.error + "; going on with the defaults";
        Log::Line(loadMessage_);
        return;
    }
    // Settings are flat: a deeply nested text is no settings file (and would overflow the stack
    // when written back).
    constexpr int kMaxDepth = 16;
    bool tooDeep = false;
    // Returning false from the callback only drops the nested value, and the rest could still
    // parse as an object, hence the separate flag. Depth 16 is kept, 17 sets it. Bad syntax gives
    // a discarded value and an oversized file a null one; neither is an object.
    json parsed = read.tooLarge ? json()
                                : json::parse(
                                      read.bytes,
                                      [&](int depth, json::parse_event_t, json&) {
                                          if (depth > kMaxDepth) tooDeep = true;
                                          return depth <= kMaxDepth;
                                      },
                                      /*allow_exceptions=*/false);
    if (parsed.is_object() && !tooDeep) {
        values_ = std::move(parsed);
        return;
    }
    // Reported through loadMessage_ alone, without a log line.
    if (access_ == Access::ReadOnly) {
        loadMessage_ = "settings: " + file_.string() + " is not a settings file; going on with the defaults";
        return;
    }
    // Keep the broken file for whoever wants to look at it; the next save writes a good one.
    fs::path aside;
    AtomicFile::Result kept = AtomicFile::KeepAside(file_, "corrupt", &aside, *layer_);
    loadMessage_ = "settings: " + file_.string() + " is not a settings file; " +
                   (kept ? "kept it as " + aside.string() : "could not keep it aside (" + kept.error + ")") +
                   " and going on with the defaults";
    Log::Line(loadMessage_);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.contains(key); }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    // Non-negative numbers parse as unsigned, while SetInt stores a signed one, so the same 5 can
    // arrive in either form before and after a reload. 2147483647 is returned; 3000000000 gives
    // the default.
    if (it == values_.end() || !it->is_number_integer()) return defaultValue;
    // A number the file holds beyond an int's range is no int value of ours.
    if (it->is_number_unsigned()) {
        auto u = it->get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                           : defaultValue;
    }
    auto i = it->get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i)
                                                                                        : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number()) return defaultValue;
    return it->get<float>();
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    return Changed();
}

// JSON has no NaN or infinity: they are written as null, which reads as absent after a reload.
bool SettingsStore::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
    return Changed();
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    return Changed();
}

// Erasing an absent key changes nothing but still goes through the save.
bool SettingsStore::DeleteKey(std::string_view key) {
    values_.erase(std::string(key));
    return Changed();
}

bool SettingsStore::DeleteAll() {
    values_ = json::object();
    return Changed();
}

// With write-through off this returns true without touching the disk.
bool SettingsStore::Changed() { return !writeThrough_ || Save(); }

bool SettingsStore::Save() {
    if (access_ == Access::ReadOnly) {
        lastError_ = "settings: " + file_.string() + " is open only for reading";
        return false;
    }
    std::string error;
    // A bare file name has an empty parent, which EnsureDirectory refuses, so the current
    // directory stands in.
    if (!StoragePaths::EnsureDirectory(file_.parent_path().empty() ? fs::path(".") : file_.parent_path(),
                                       &error)) {
        lastError_ = "settings: " + error;
        Log::Line(lastError_);
        return false;
    }
    // With the replace handler, invalid UTF-8 in a text becomes a replacement character; the
    // default handler would throw.
    AtomicFile::Result r =
        AtomicFile::Replace(file_, values_.dump(2, ' ', false, json::error_handler_t::replace) + "\n",
                            AtomicFile::Options{}, *layer_);
    if (!r) {
        lastError_ = "settings: " + r.error;
        Log::Line(lastError_);
        return false;
    }
    lastError_.clear();
    return true;
}

}  // namespace engine
