/*
 * Keeps saved games and scores as JSON files that several machines share through one folder, with
 * no server to decide who wins. Open() gathers the files of a saved game through Versions(), takes
 * the highest version as head and looks for a rival written in parallel. Commit() opens again,
 * compares the head with the caller's base and hands over to WriteOwn(), which Settle() calls
 * directly. Scores take a separate path: PostScore() updates this device's file, and Scores()
 * merges the devices' files into a ranking.
 */
#include "save/SyncFolderService.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/StoragePaths.h"

namespace Save {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A file that fails to read, holds bad JSON or isn't an object gives the same empty result. The
// false passed to parse() makes bad JSON come back as a discarded value instead of an exception.
std::optional<json> ReadJson(const fs::path& file) {
    engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(file);
    if (!read.ok()) return std::nullopt;
    json j = json::parse(read.bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// The directory comes first, since the first write for a saved game may find none. The replace
// handler turns invalid UTF-8 into U+FFFD, where the default one would make dump() throw.
bool WriteJson(const fs::path& file, const json& j, std::string* error) {
    std::string why;
    if (!engine::StoragePaths::EnsureDirectory(file.parent_path(), &why)) {
        if (error) *error = why;
        return false;
    }
    engine::AtomicFile::Result r =
        engine::AtomicFile::Replace(file, j.dump(-1, ' ', false, json::error_handler_t::replace));
    if (!r && error) *error = r.error;
    return r.ok;
}

}  // namespace

SyncFolderService::SyncFolderService(fs::path folder, std::string device, std::string playerName)
    : folder_(std::move(folder)), device_(std::move(device)), playerName_(std::move(playerName)) {}

std::string SyncFolderService::Describe() const { return "sync folder " + folder_.string(); }

bool SyncFolderService::SignIn(std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        if (error) *error = "the sync folder " + folder_.string() + " is not there";
        return false;
    }
    return true;
}

std::vector<SyncFolderService::Written> SyncFolderService::Versions(const std::string& name,
                                                                    std::string* error) const {
    std::vector<Written> found;
    std::error_code ec;
    const fs::path dir = folder_ / name;
    if (!fs::exists(dir, ec)) return found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::optional<json> j = ReadJson(it->path());
        if (!j) continue;
        auto version = j->find("version");
        auto base = j->find("base");
        auto device = j->find("device");
        auto data = j->find("data");
        if (version == j->end() || !version->is_number_integer() || base == j->end() ||
            !base->is_number_integer() || device == j->end() || !device->is_string() || data == j->end() ||
            !data->is_string())
            continue;
        found.push_back({{version->get<int64_t>(), device->get<std::string>(), data->get<std::string>()},
                         base->get<int64_t>()});
    }
    if (ec && error) *error = "the sync folder can't be read: " + ec.message();
    return found;
}

CloudService::Opened SyncFolderService::Open(const std::string& name) {
    Opened opened;
    std::string error;
    std::vector<Written> versions = Versions(name, &error);
    if (!error.empty()) {
        opened.error = error;
        return opened;
    }
    opened.ok = true;
    // No files is a success with a default head; max_element() on an empty list would give end(),
    // which must not be dereferenced.
    if (versions.empty()) return opened;
    // Two devices can hold the same version, so the device id breaks the tie and machines that see
    // the same files pick the same head.
    auto newer = [](const Written& a, const Written& b) {
        return std::tie(a.v.version, a.v.device) < std::tie(b.v.version, b.v.device);
    };
    const Written head = *std::max_element(versions.begin(), versions.end(), newer);
    opened.head = head.v;
    // A version the newest one did not replace, written by another device after their common base.
    const Written* rival = nullptr;
    // If A and B both replaced 5, their files say version 6, base 5; B is the head, and A's 6 > 5
    // makes it the rival. Had B replaced A's 6 with version 7, base 6, then 6 > 6 fails and there
    // is none. Of several rivals the newest is kept.
    for (const Written& w : versions)
        if (w.v.device != head.v.device && w.v.version > head.base && (!rival || newer(*rival, w)))
            rival = &w;
    if (rival) opened.rival = rival->v;
    return opened;
}

CloudService::Committed SyncFolderService::WriteOwn(const std::string& name, int64_t version, int64_t base,
                                                    const std::string& data) {
    Committed c;
    const json j = {{"version", version}, {"base", base}, {"device", device_}, {"data", data}};
    if (!WriteJson(folder_ / name / (device_ + ".json"), j, &c.error)) return c;
    c.status = Committed::Status::Written;
    c.version = version;
    return c;
}

CloudService::Committed SyncFolderService::Commit(const std::string& name, int64_t base,
                                                  const std::string& data) {
    Opened now = Open(name);
    if (!now.ok) {
        Committed failed;
        failed.error = now.error;
        return failed;
    }
    // The folder has no lock: two devices that both read 5 can each pass this test and write 6 to
    // their own files. Neither overwrites the other, and Open() later reports the pair as head and
    // rival.
    if (now.head.version != base) {
        Committed stale;
        stale.status = Committed::Status::Stale;
        stale.current = now.head;
        return stale;
    }
    return WriteOwn(name, base + 1, base, data);
}

// With head and rival both at 6 this writes version 7, base 6, and a file left at 6 is not above
// that base.
CloudService::Committed SyncFolderService::Settle(const std::string& name, const CloudVersion& head,
                                                  const CloudVersion& chosen) {
    // A new version above both, based on the newest, ends the conflict for every device.
    return WriteOwn(name, head.version + 1, head.version, chosen.data);
}

bool SyncFolderService::PostScore(const std::string& board, int64_t score, std::string* error) {
    const fs::path file = folder_ / "scores" / (device_ + ".json");
    json j = ReadJson(file).value_or(json::object());
    if (!j["scores"].is_object()) j["scores"] = json::object();
    // operator[] adds a null for a board not seen before, which fails the integer test and takes
    // the score. A stored 120 stays when 90 is posted, though the file is still written with the
    // current player name.
    json& best = j["scores"][board];
    if (!best.is_number_integer() || best.get<int64_t>() < score) best = score;
    j["name"] = playerName_;
    return WriteJson(file, j, error);
}

LeaderboardPage SyncFolderService::Scores(const std::string& board, int limit) {
    LeaderboardPage page;
    std::map<std::string, int64_t> best;  // by player name: one player on two machines counts once
    std::error_code ec;
    const fs::path dir = folder_ / "scores";
    if (fs::exists(dir, ec)) {
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            std::optional<json> j = ReadJson(it->path());
            if (!j || !(*j)["name"].is_string() || !(*j)["scores"].is_object()) continue;
            const json& s = (*j)["scores"];
            auto score = s.find(board);
            if (score == s.end() || !score->is_number_integer()) continue;
            // try_emplace() keeps an entry that is already there, so the max() below is what lets
            // a second file with the same name raise it: 80, then 120, gives 120.
            int64_t& b =
                best.try_emplace((*j)["name"].get<std::string>(), score->get<int64_t>()).first->second;
            b = std::max(b, score->get<int64_t>());
        }
    }
    if (ec) {
        page.error = "the sync folder can't be read: " + ec.message();
        return page;
    }
    std::vector<LeaderboardEntry> all;
    for (const auto& [name, score] : best) all.push_back({0, name, score});
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    // Equal scores share a rank and the next one skips ahead: 90, 70, 70, 50 get 1, 2, 2, 4.
    for (size_t i = 0; i < all.size(); ++i)
        all[i].rank =
            (i > 0 && all[i].score == all[i - 1].score) ? all[i - 1].rank : static_cast<int64_t>(i) + 1;
    // Looked up before the cut to limit, so the player's own place is known even when it falls
    // outside the page.
    for (const LeaderboardEntry& e : all)
        if (e.name == playerName_) page.own = e;
    if (static_cast<int>(all.size()) > limit) all.resize(limit);
    page.entries = std::move(all);
    page.ok = true;
    return page;
}

}  // namespace Save
