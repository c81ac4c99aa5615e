/*
 * Checks the content data and makes two things from it, the waypoint graph and a map picture. The
 * handlers collect trouble in a ContentProblems list, and each decides for itself what that means:
 * the check fails on any entry, the graph fails on entries about the streets, and the map prints
 * them and draws anyway. Each callback picks the content folder when it runs, with the
 * subcommand's --content first, then the global one, then the shipped folder.
 */
#include "app/ContentCommand.h"
#include "app/DataLocation.h"

#include <stb_image_write.h>
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/RouteCommand.h"
#include "content/catalog/Catalog.h"
#include "content/catalog/JsonReader.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityMap.h"
#include "content/city/WaypointFile.h"
#include "content/city/WaypointGenerator.h"
#include "engine/loop/World.h"

namespace quirandel::app {

namespace fs = std::filesystem;
using content::ContentProblems;

namespace {

// Searching backwards from position 0 can match only at the start, so this is a prefix test. It
// expects a path relative to the content folder, with forward slashes.
bool InCatalog(const std::string& relative) {
    for (const content::Catalog& c : content::Catalogs())
        if (relative.rfind(c.folder, 0) == 0) return true;
    return false;
}

// Every JSON file outside the catalogues' folders (those are read field by field by their checks).
void ParseAllJson(const std::string& dir, ContentProblems& problems) {
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, ec), end;
    // An unreadable folder becomes a problem in the list, so the check fails instead of passing
    // with no files seen.
    if (ec) {
        problems.push_back({dir, "", "the content folder cannot be read: " + ec.message()});
        return;
    }
    std::vector<fs::path> files;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order isn't specified, so sorting keeps the problem list in the same order from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The generic form has forward slashes on every platform, which the prefix test in
        // InCatalog needs.
        std::string relative = fs::relative(file, dir, ec).generic_string();
        if (InCatalog(relative)) continue;
        content::JsonReader reader(relative, &problems);
        nlohmann::json root;
        // The parsed value is thrown away; the reader is run for the problems it adds to the list.
        reader.Load(file.string(), root);
    }
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the test brings out errors that buffering would hide, such as a full disk. A
    // file that failed to open also ends up false here.
    return static_cast<bool>(out.flush());
}

int RunGraph(const std::string& contentDir, std::string out) {
    ContentProblems problems;
    content::CityData data = content::LoadCityData(contentDir, &problems);
    for (const auto& p : problems) {
        // The graph is generated from the street layout alone, so problems in other files don't
        // stop it. A broken waypoints.json can thus be replaced by running this.
        if (p.file == "city/streets.json") {
            std::cerr << "quirandel: " << p.ToString() << "\n";
            std::cerr << "quirandel: the streets have problems; no graph written\n";
            return 1;
        }
    }
    auto points = content::WaypointGenerator::Generate(data.layout);
    if (out.empty()) out = (fs::path(contentDir) / "city" / "waypoints.json").string();
    if (!WriteText(out, content::WaypointFile::ToJson(points))) {
        std::cerr << "quirandel: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "quirandel: wrote " << points.size() << " waypoints to " << out << "\n";
    return 0;
}

int RunMap(const std::string& contentDir, const std::string& out, float metresPerPixel,
           const std::vector<float>& region) {
    ContentProblems problems;
    content::CityData data = content::LoadCityData(contentDir, &problems);
    for (const auto& p : problems) std::cerr << "quirandel: " << p.ToString() << "\n";
    engine::World world;
    content::CityObjects city;
    // The callback fills city by reference while the scene is built, and Draw then needs both the
    // scene and city.
    world.BuildScene("Mapa", [&](engine::Scene& s) { city = content::BuildCity(s, data); });
    engine::Vector2 lo, hi;
    // The corners may come in any order: 50 10 -20 40 gives lo (-20, 10) and hi (50, 40). Without
    // a region, both keep their default values.
    if (region.size() == 4) {
        lo = {std::min(region[0], region[2]), std::min(region[1], region[3])};
        hi = {std::max(region[0], region[2]), std::max(region[1], region[3])};
    }
    content::RgbImage image = content::CityMap::Draw(world.scene(), city, data, metresPerPixel, lo, hi);
    // An empty picture is refused before the encoder sees it. The rows are packed RGB, 3 bytes a
    // pixel, so the stride is width times 3.
    if (image.width <= 0 || image.height <= 0 ||
        !stbi_write_png(out.c_str(), image.width, image.height, 3, image.pixels.data(), image.width * 3)) {
        std::cerr << "quirandel: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "quirandel: wrote a " << image.width << "x" << image.height << " map of the city to " << out
              << "\n";
    return 0;
}

}  // namespace

std::string ContentDirOrDefault(const std::string& given) {
    return given.empty() ? DataLocation::Default() : given;
}

// Runs the general parse first and the catalogues' checks after it, gathering everything before
// printing, so one run shows all the problems found.
int RunContentCheck(const std::string& contentDir, std::ostream& out) {
    ContentProblems problems;
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        out << contentDir << ": is not a folder\n";
        return 1;
    }
    ParseAllJson(contentDir, problems);
    std::string summary;
    for (const content::Catalog& c : content::Catalogs()) {
        const std::string s = c.check(contentDir, problems);
        // Each check may return a piece of the summary; the pieces are joined with commas, and
        // empty ones leave no stray comma.
        if (!s.empty()) summary += (summary.empty() ? "" : ", ") + s;
    }
    for (const auto& p : problems) out << p.ToString() << "\n";
    if (!problems.empty()) {
        out << "content check: " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
            << " in " << contentDir << "\n";
        return 1;
    }
    out << "content check: all is well in " << contentDir << " (" << summary << ")\n";
    return 0;
}

void AddContentCommand(CLI::App& cli, const Options& opts, int& exitCode) {
    auto* content = cli.add_subcommand("content", "Check, regenerate and draw the content data");
    content->require_subcommand(1);
    // Shared by check, graph and map, since only one of them can run, and kept alive by the
    // callbacks that copy the pointer.
    auto dir = std::make_shared<std::string>();

    auto* check = content->add_subcommand("check", "Check every content file; exit 0 only when all is well");
    check->add_option("--content", *dir, "Content folder to check (default: the shipped content)");
    check->callback([&opts, &exitCode, dir] {
        exitCode = RunContentCheck(ContentDirOrDefault(dir->empty() ? opts.contentDir : *dir), std::cout);
    });

    auto graphOut = std::make_shared<std::string>();
    auto* graph = content->add_subcommand("graph", "Regenerate the waypoint graph from the streets");
    graph->add_option("--content", *dir, "Content folder (default: the shipped content)");
    graph->add_option("--out", *graphOut, "File to write (default: <content>/city/waypoints.json)");
    graph->callback([&opts, &exitCode, dir, graphOut] {
        exitCode = RunGraph(ContentDirOrDefault(dir->empty() ? opts.contentDir : *dir), *graphOut);
    });

    auto mapOut = std::make_shared<std::string>();
    auto scale = std::make_shared<float>(1.0f);
    auto* map = content->add_subcommand("map", "Draw the city from above into a PNG");
    map->add_option("--content", *dir, "Content folder (default: the shipped content)");
    map->add_option("--out", *mapOut, "PNG file to write")->required();
    // The lower bound keeps zero and negative scales away from the drawing.
    map->add_option("--metres-per-pixel", *scale, "Scale of the picture")->check(CLI::Range(0.1f, 20.0f));
    auto region = std::make_shared<std::vector<float>>();
    map->add_option("--region", *region, "Only the ground rectangle X0 Z0 X1 Z1")->expected(4);
    map->callback([&opts, &exitCode, dir, mapOut, scale, region] {
        exitCode =
            RunMap(ContentDirOrDefault(dir->empty() ? opts.contentDir : *dir), *mapOut, *scale, *region);
    });
    // Attached to the content command, not to the top level, so it is reached as a subcommand of
    // content.
    AddRouteCommand(*content, opts, exitCode);
}

}  // namespace quirandel::app
