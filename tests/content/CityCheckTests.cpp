/*
 * Damages copies of the shipped city files in chosen ways and checks that each fault is reported
 * at its JSON path, and that a scene can be built from whatever was loaded. Data runs from the
 * files through LoadCityData into a CityData, which CityCheck::Check inspects and BuildCity turns
 * into scene objects. Tests on the fixture change files through Edit or Write before they load,
 * because the loader reads only what is on disk at that moment. Faults from reading and from
 * checking share the type ContentProblems, so the tests search for both in the same way.
 */
#include <gtest/gtest.h>

#include "CityContentFixture.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityCheck.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace quirandel::content {
namespace {

using nlohmann::json;

// Loader problems come first in the result and the check's findings follow. The check runs even
// when loading has already reported something, so a test can look for a fault without knowing
// which stage notices it.
ContentProblems LoadAndCheck(const std::string& dir) {
    ContentProblems problems;
    CityData data = LoadCityData(dir, &problems);
    for (auto& p : CityCheck::Check(data)) problems.push_back(p);
    return problems;
}

// Gives one line per problem for failure messages; an empty list gives an empty string.
std::string Listing(const ContentProblems& problems) {
    std::string out;
    for (const auto& p : problems) out += p.ToString() + "\n";
    return out;
}

using CityCheckOnACopy = CityContentCopy;

TEST_F(CityCheckOnACopy, theShippedCityHasNoProblems) {
    ContentProblems problems = LoadAndCheck(dir());
    EXPECT_TRUE(problems.empty()) << Listing(problems);
}

TEST_F(CityCheckOnACopy, eachBrokenFileIsReportedWithItsFileAndThePathInsideIt) {
    // `what` only labels the case in failure output. `path` must equal the reported path exactly,
    // while `says` need only occur somewhere in the message.
    struct Case {
        const char* what;
        const char* file;
        std::function<void(json&)> breakIt;
        const char* path;
        const char* says;
    };
    // Indexes in the paths count from 0, so changing points[3].neighbours[0] must be reported at
    // /points/3/neighbours/0. The edits rely on those elements being in the shipped files: on a
    // non-const json array, operator[] past the end grows the list with nulls instead of failing.
    const Case cases[] = {
        {"a neighbour past the end", "waypoints.json",
         [](json& j) { j["points"][3]["neighbours"][0] = 99999; }, "/points/3/neighbours/0",
         "refers to waypoint 99999"},
        {"a neighbour that is no number", "waypoints.json",
         [](json& j) { j["points"][5]["neighbours"][1] = "sete"; }, "/points/5/neighbours/1",
         "waypoint index"},
        {"a position that is text", "places.json",
         [](json& j) { j["postosDeGasolinas"][1]["position"] = "perto"; }, "/postosDeGasolinas/1/position",
         "ground position"},
        {"a hospital in the middle of a block", "places.json",
         [](json& j) {
             // Both coordinates are numbers, so the value has the right form and only its distance
             // from a street can be wrong.
             j["hospitais"][0]["position"] = {-187.5, 187.5};
         },
         "/hospitais/0/position", "from the nearest street"},
        {"a missing list", "places.json", [](json& j) { j.erase("restaurantes"); }, "/restaurantes",
         "missing"},
        {"a house grade whose id is not its position", "house.json",
         [](json& j) { j["grades"][1]["id"] = 5; }, "/grades/1/id", "must equal its position 1"},
        {"the rider's start under the ground", "points.json",
         [](json& j) {
             // The start has a height as its second number, unlike the two-number ground
             // positions. Here only that height, -3, is meant to be wrong.
             j["playerStart"] = {265, -3, -565};
         },
         "/playerStart", "under the ground"},
        {"a respawn point off the map", "points.json",
         [](json& j) {
             j["pontosDoPlayerAposMorte"][2] = {5000, 0};
         },
         "/pontosDoPlayerAposMorte/2", "outside the city"},
        {"an open block that does not exist", "streets.json",
         [](json& j) {
             j["openBlocks"][0] = {40, 2};
         },
         "/openBlocks/0", "names no block"},
        {"a street ten thousand kilometres long", "streets.json",
         [](json& j) {
             j["streets"][0]["from"] = {-1e10, 0};
         },
         "/streets/0/from", "more than 5 km"},
        {"waypoints a millimetre apart", "streets.json", [](json& j) { j["spacing"]["maxGap"] = 0.001; },
         "/spacing/maxGap", "must lie between"},
        {"a trigger bigger than the city", "places.json",
         [](json& j) {
             // Only the first size breaks the limit: 900 is over 500, while 3 and 5 lie within it.
             j["hospitais"][1]["trigger"] = {900, 3, 5};
         },
         "/hospitais/1/trigger", "between 0 and 500"},
        {"a workshop turntable inside the workshop", "places.json",
         [](json& j) {
             j["oficinas"][0]["pivotOffset"] = {0, 0.3, -14};
         },
         "/oficinas/0/pivotOffset", "inside the building of"},
        {"a snack stand moved into a gas station", "places.json",
         [](json& j) { j["barraquinhasDeLanches"][0]["position"] = j["postosDeGasolinas"][0]["position"]; },
         "/postosDeGasolinas/0/trigger", "overlaps the trigger volume of Barraquinha da Praça"},
        {"a street turned two-way under a stored graph", "streets.json",
         [](json& j) { j["streets"][1].erase("oneWay"); }, "/points", "does not match the streets"},
    };
    for (const Case& c : cases) {
        // GoogleTest calls SetUp once per test, not once per loop pass, so without these two calls
        // the damage of earlier cases would pile up. SetUp also picks a new folder, so dir() has
        // to be read after it. The last copy is removed by the framework's own TearDown.
        TearDown();  // a fresh copy for every case
        SetUp();
        Edit(c.file, c.breakIt);
        ContentProblems problems = LoadAndCheck(dir());
        bool found = false;
        // One matching problem is enough, since a single edit may lead to further reports
        // elsewhere.
        for (const auto& p : problems)
            found = found || (p.path == c.path && p.message.find(c.says) != std::string::npos);
        EXPECT_TRUE(found) << c.what << ": expected " << c.path << " (" << c.says << ") among\n"
                           << Listing(problems);
    }
}

TEST_F(CityCheckOnACopy, aDeadEndInTheStoredGraphIsReportedAtTheStrandedWaypoint) {
    Edit("waypoints.json", [](json& j) {
        // Waypoint 7 keeps its way in but loses every way out.
        j["points"][7]["neighbours"] = json::array();
    });
    ContentProblems problems = LoadAndCheck(dir());
    // The problem must sit at the waypoint itself, /points/7, and not at its neighbours list: an
    // empty list is well formed, and the fault shows only in the graph as a whole.
    bool found = false;
    for (const auto& p : problems)
        found = found || (p.file == "city/waypoints.json" && p.path == "/points/7" &&
                          p.message.find("no way back") != std::string::npos);
    EXPECT_TRUE(found) << Listing(problems);
}

TEST_F(CityCheckOnACopy, aFileThatIsNotJsonIsNamedAndTheOtherFilesAreStillRead) {
    // The text stops inside an object, so the parser reaches the end of input before the document
    // is complete.
    Write("streets.json", "{ \"streets\": [ {\"name\": \"Rua\", ");
    ContentProblems problems;
    CityData data = LoadCityData(dir(), &problems);
    // This has to be an ASSERT, because problems[0] below would read past the end of an empty
    // vector.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].file, "city/streets.json");
    EXPECT_NE(problems[0].message.find("not valid JSON"), std::string::npos) << problems[0].message;
    EXPECT_FALSE(data.places.postosDeGasolinas.empty());
    EXPECT_FALSE(data.house.grades.empty());
}

TEST_F(CityCheckOnACopy, aNeighbourThatNamesNoWaypointNeverReachesTheBuiltGraph) {
    // Covers three kinds of bad neighbour: an index past the end, a negative one, and waypoint 5
    // naming itself. They are appended, so the neighbours already there keep their places.
    Edit("waypoints.json", [](json& j) {
        j["points"][3]["neighbours"].push_back(99999);
        j["points"][4]["neighbours"].push_back(-1);
        j["points"][5]["neighbours"].push_back(5);
    });
    // With nullptr no problems are collected; this test looks only at the graph that results.
    CityData data = LoadCityData(dir(), nullptr);
    engine::World world;
    CityObjects city;
    world.BuildScene("Cidade", [&](engine::Scene& s) { city = BuildCity(s, data); });
    ASSERT_EQ(city.waypoints.size(), data.waypoints.size());
    // A signed count keeps the comparisons with k signed, so -1 stays below 0 instead of turning
    // into a huge unsigned value.
    const int n = static_cast<int>(city.waypoints.size());
    for (int i = 0; i < n; ++i)
        for (int k : city.waypoints[static_cast<size_t>(i)].neighbours) {
            EXPECT_GE(k, 0);
            EXPECT_LT(k, n);
            EXPECT_NE(k, i);
        }
    // The good neighbours stay.
    EXPECT_EQ(city.waypoints[3].neighbours.size(), data.waypoints[3].neighbours.size() - 1);
}

TEST_F(CityCheckOnACopy, loadingAndBuildingTogetherWritesOneLinePerProblemAndStillBuilds) {
    Edit("places.json", [](json& j) { j["hospitais"][0]["position"] = "longe"; });
    engine::World world;
    std::string errors;
    CityObjects city;
    world.BuildScene("Cidade", [&](engine::Scene& s) { city = LoadAndBuildCity(s, dir(), &errors); });
    // Comparing the whole string also proves that the one bad position causes no second report.
    // The line is made of file, path and message, and ends in a newline.
    EXPECT_EQ(errors, "city/places.json: /hospitais/0/position: must be a ground position [x, z]\n");
    // The hospital whose position could not be read still counts, so the list keeps its length of
    // 2.
    EXPECT_EQ(city.destinos.hospitais.size(), 2u);
    EXPECT_EQ(city.destinos.postosDeGasolinas.size(), 3u);
}

TEST_F(CityCheckOnACopy, malformedFilesOfEveryShapeAreReportedAndTheCityStillBuilds) {
    const char* files[] = {"streets.json", "places.json", "house.json", "points.json", "waypoints.json"};
    // Each text goes into each of the five files, which makes 15 combinations, many with keys
    // meant for another file. The first has the wrong top-level type, the second wrong types one
    // level down, and the third wrong elements inside proper lists, with numbers such as 1e39 that
    // no float can hold.
    const char* texts[] = {
        "[]",
        "{\"streets\": 5, \"hostpitais\": {}, \"grades\": \"tres\", \"points\": [1, \"a\", null, {}]}",
        "{\"streets\": [{\"from\": [1e39, 0], \"to\": [\"x\"]}], \"postosDeGasolinas\": [[], 3, "
        "{\"position\": {}}],"
        " \"grades\": [{\"id\": 99999999999}], \"points\": [{\"neighbours\": [1.5, -3, 1e300]}],"
        " \"pontosDoPlayerAposMorte\": [[0], [1, 2, 3]], \"openBlocks\": [[1], \"a\"]}",
    };
    for (const char* file : files) {
        for (const char* text : texts) {
            TearDown();
            SetUp();
            Write(file, text);
            ContentProblems problems;
            CityData data;
            EXPECT_NO_THROW(data = LoadCityData(dir(), &problems)) << file << ": " << text;
            EXPECT_FALSE(problems.empty()) << file << ": " << text;
            // Damage in one file must not be blamed on another, so each problem has to name the
            // file just overwritten.
            for (const auto& p : problems) EXPECT_EQ(p.file, std::string("city/") + file) << p.ToString();
            // The findings are dropped on purpose: what matters here is that checking half-filled
            // data does not throw.
            EXPECT_NO_THROW((void)CityCheck::Check(data));
            engine::World world;
            EXPECT_NO_THROW(world.BuildScene("Cidade", [&](engine::Scene& s) { BuildCity(s, data); }))
                << file;
        }
    }
}

TEST(CityLoader, aMissingFolderGivesProblemsAndACityThatStillBuilds) {
    ContentProblems problems;
    CityData data = LoadCityData("/nonexistent/quirandel", &problems);
    EXPECT_GE(problems.size(), 4u);
    // A file that cannot be opened must yield just this message, with no follow-on complaints
    // about the lists and fields it would have held.
    for (const auto& p : problems) EXPECT_EQ(p.message, "cannot be read") << p.ToString();
    engine::World world;
    CityObjects city;
    world.BuildScene("Vazia", [&](engine::Scene& s) { city = BuildCity(s, data); });
    EXPECT_TRUE(city.root);
    EXPECT_TRUE(city.destinos.postosDeGasolinas.empty());
    EXPECT_TRUE(city.waypoints.empty());
    // Still somewhere to stand at the rider's start, and an edge to catch a fall.
    world.Frame(0.02f);
    engine::RaycastHit hit;
    // The ray starts at height 6 and runs 20 down, so it finds ground anywhere between 6 and -14.
    EXPECT_TRUE(engine::Physics::Raycast(world, {265, 6, -565}, engine::Vector3::down(), 20.0f, hit));
    EXPECT_TRUE(city.worldEdge);
    EXPECT_FALSE(city.worldEdge->GetComponents<engine::BoxCollider>().empty());
}

}  // namespace
}  // namespace quirandel::content
