// Every shipped content file broken in each of the ways below, one corruption at a time: the
// content check must report each one.
#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "../content/CityContentFixture.h"
#include "app/ContentCommand.h"
#include "content/catalog/Catalog.h"

namespace quirandel::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Corruption {
    std::string file;  // relative to the content folder
    std::string what;  // for the failure message
    std::function<void(json&)> apply;
};

// Members whose numbers are counts, sizes, indices or levels: never below 0.
const std::set<std::string> kNeverNegative = {
    "origin",  "neighbours",    "id",       "weight",          "width",
    "setback", "trigger",       "building", "nivelNecessario", "valor",
    "margin",  "sidewalkWidth", "maxGap",   "mergeRadius",     "worldEdgeDepth"};

bool IsComment(const std::string& key) { return key.rfind("_comment", 0) == 0 || key == "comment"; }

// Walks every value under `j`, giving its pointer and the member name it sits under.
void Walk(const json& j, const json::json_pointer& at, const std::string& member,
          const std::function<void(const json::json_pointer&, const std::string&, const json&)>& visit) {
    visit(at, member, j);
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!IsComment(it.key())) Walk(*it, at / it.key(), it.key(), visit);
        }
    } else if (j.is_array()) {
        // Long lists (the waypoints) are sampled: their entries all have the same shape.
        for (size_t i = 0; i < j.size() && i < 4; ++i) Walk(j[i], at / i, member, visit);
    }
}

void ZeroEveryNumber(json& j) {
    if (j.is_number()) j = 0;
    if (j.is_structured()) {
        for (auto& e : j) ZeroEveryNumber(e);
    }
}

std::vector<Corruption> CorruptionsOf(const std::string& file, const json& root) {
    std::vector<Corruption> out;
    Walk(root, json::json_pointer(), "",
         [&](const json::json_pointer& at, const std::string& member, const json& v) {
             if (at.empty()) return;
             const std::string where = at.to_string();
             if (v.is_number() || v.is_boolean()) {
                 out.push_back({file, where + " as a text", [at](json& j) { j[at] = "x"; }});
             }
             if (v.is_string()) out.push_back({file, where + " as a number", [at](json& j) { j[at] = 5; }});
             if (v.is_array() || v.is_object())
                 out.push_back({file, where + " as a number", [at](json& j) { j[at] = 7; }});
             if (v.is_number() && kNeverNegative.count(member)) {
                 out.push_back({file, where + " negative", [at](json& j) { j[at] = -1; }});
             }
         });
    out.push_back({file, "every number 0", ZeroEveryNumber});
    return out;
}

class ContentCorruption : public CityContentCopy {
protected:
    json Read(const fs::path& file) {
        std::ifstream in(file);
        return json::parse(in);
    }
    void Put(const fs::path& file, const json& j) { std::ofstream(file, std::ios::trunc) << j.dump(1); }
    // Whether the check reports a problem with `file` broken: the check of the catalogue whose
    // folder holds it (each catalogue reads only its folder), the whole check for any other file.
    bool CheckFinds(const std::string& file) {
        for (const Catalog& c : Catalogs()) {
            if (file.rfind(c.folder, 0) != 0) continue;
            ContentProblems problems;
            c.check(dir(), problems);
            return !problems.empty();
        }
        std::ostringstream out;
        return app::RunContentCheck(dir(), out) != 0;
    }
};

TEST_F(ContentCorruption, theCheckReportsEveryCorruptionOfEveryShippedFile) {
    std::vector<Corruption> all;
    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(dir())) {
        if (e.path().extension() == ".json") files.push_back(fs::relative(e.path(), dir()).string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::vector<Corruption> some = CorruptionsOf(file, Read(fs::path(dir()) / file));
        all.insert(all.end(), some.begin(), some.end());
    }
    // Structural removals the loader used to fill in quietly.
    all.push_back({"city/points.json", "without playerStart", [](json& j) { j.erase("playerStart"); }});
    all.push_back({"city/points.json", "without motoStart", [](json& j) { j.erase("motoStart"); }});

    ASSERT_GT(all.size(), 100u);
    std::vector<std::string> missed;
    std::map<std::string, json> originals;
    for (const Corruption& c : all) {
        const fs::path path = fs::path(dir()) / c.file;
        auto [it, fresh] = originals.try_emplace(c.file);
        if (fresh) it->second = Read(path);
        json broken = it->second;
        c.apply(broken);
        Put(path, broken);
        if (!CheckFinds(c.file)) missed.push_back(c.file + ": " + c.what);
        Put(path, it->second);
    }
    EXPECT_TRUE(missed.empty()) << missed.size() << " of " << all.size() << " corruptions pass the check:\n"
                                << ::testing::PrintToString(missed);
}

}  // namespace
}  // namespace quirandel::content
