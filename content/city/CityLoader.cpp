/*
 * Reads the city's JSON files into a single CityData. LoadCityData passes each file through
 * ReadFile, which makes a fresh reader for it and runs the matching Read function only when the
 * file loads; those functions fill their own part of the result through a reference. Entries that
 * fail a check are reported through the reader and reading carries on, so one run can gather many
 * problems. The street file has to come first, because waypoints are generated from the finished
 * layout when no waypoint file exists.
 */
#include <filesystem>

#include "content/catalog/JsonReader.h"
#include "content/city/CityBuilder.h"
#include "content/city/WaypointGenerator.h"

namespace quirandel::content {

namespace {

using nlohmann::json;
using Need = JsonReader::Need;

// Only the label handed to the reader for this file, with a forward slash on every platform. The
// path that is really opened is built separately in ReadFile.
std::string CityFile(const std::string& name) { return "city/" + name; }

// A box size: each edge from 0 to 500 m.
engine::Vector3 Size(JsonReader& r, const json& j, const std::string& path, const char* key) {
    engine::Vector3 v = r.Vector(j, path, key, {});
    // The comparisons are strict, so 0 and 500 themselves pass. One bad edge rejects the whole
    // size: (12, 600, 8) is reported and comes back empty, not clamped to 500.
    if (v.x < 0 || v.y < 0 || v.z < 0 || v.x > 500 || v.y > 500 || v.z > 500) {
        r.Problem(JsonReader::Join(path, key), "each edge must lie between 0 and 500");
        return {};
    }
    return v;
}

// Shared by the place lists, the showrooms, the dealer and the house. `path` must be the location
// of `j` inside the file, since every problem reported here is built on it.
PlaceData ReadPlace(JsonReader& r, const json& j, const std::string& path) {
    PlaceData p;
    // Leaving before the fields are read gives a wrongly typed entry a single problem of its own.
    // The caller still receives a default place.
    if (!j.is_object()) {
        r.Problem(path, "must be an object");
        return p;
    }
    p.name = r.String(j, path, "name", Need::Required);
    p.position = r.Ground(j, path, "position", {}, Need::Required);
    p.yaw = r.Number(j, path, "yaw", 0.0f, -360.0f, 360.0f);
    p.trigger = Size(r, j, path, "trigger");
    p.triggerOffset = r.Vector(j, path, "triggerOffset", {});
    p.building = Size(r, j, path, "building");
    // The field's current value is passed as the fallback, so the default is kept in PlaceData
    // alone and need not be repeated here.
    p.setback = r.Number(j, path, "setback", p.setback, 0.0f, 200.0f);
    return p;
}

std::vector<PlaceData> ReadPlaces(JsonReader& r, const json& root, const char* key) {
    std::vector<PlaceData> out;
    const json* list = r.Array(root, "", key, Need::Required);
    if (!list) return out;
    std::string path = JsonReader::Join("", key);
    // Each element yields exactly one place, even a malformed one, so positions in the result
    // match the indices in the file and in the reported paths.
    for (size_t i = 0; i < list->size(); ++i)
        out.push_back(ReadPlace(r, (*list)[i], JsonReader::Join(path, i)));
    return out;
}

std::vector<ShowroomData> ReadShowrooms(JsonReader& r, const json& root, const char* key) {
    std::vector<ShowroomData> out;
    const json* list = r.Array(root, "", key, Need::Required);
    if (!list) return out;
    std::string path = JsonReader::Join("", key);
    for (size_t i = 0; i < list->size(); ++i) {
        std::string at = JsonReader::Join(path, i);
        const json& j = (*list)[i];
        ShowroomData s;
        // A showroom without a usable `place` is still added, with the default one, which keeps
        // the list in step with the file. The nested path is extended by hand because ReadPlace is
        // given the inner object.
        if (const json* place = r.Object(j, at, "place", Need::Required))
            s.place = ReadPlace(r, *place, at + "/place");
        s.pivotOffset = r.Vector(j, at, "pivotOffset", s.pivotOffset);
        s.cameraOffset = r.Vector(j, at, "cameraOffset", s.cameraOffset);
        out.push_back(s);
    }
    return out;
}

// Of the lists here only `streets` is required; hills, ramps, crossings and open blocks may be
// left out. Entries are appended, so the layout should arrive with its lists empty.
void ReadStreets(JsonReader& r, const json& root, StreetLayout& layout) {
    layout.sidewalkWidth = r.Number(root, "", "sidewalkWidth", layout.sidewalkWidth, 0.0f, 20.0f);
    layout.sidewalkHeight = r.Number(root, "", "sidewalkHeight", layout.sidewalkHeight, 0.0f, 2.0f);
    layout.margin = r.Number(root, "", "margin", layout.margin, 0.0f, 1000.0f);
    // The values are read from the inner object, so their path has to be given as "/spacing" for a
    // problem to point at the right spot.
    if (const json* sp = r.Object(root, "", "spacing")) {
        layout.spacing.maxGap = r.Number(*sp, "/spacing", "maxGap", layout.spacing.maxGap, 5.0f, 1000.0f);
        layout.spacing.mergeRadius =
            r.Number(*sp, "/spacing", "mergeRadius", layout.spacing.mergeRadius, 0.01f, 50.0f);
    }
    if (const json* list = r.Array(root, "", "streets", Need::Required)) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::string at = JsonReader::Join("/streets", i);
            const json& j = (*list)[i];
            StreetData s;
            s.name = r.String(j, at, "name", Need::Required);
            s.from = r.Ground(j, at, "from", {}, Need::Required);
            s.to = r.Ground(j, at, "to", {}, Need::Required);
            s.width = r.Number(j, at, "width", s.width, 1.0f, 100.0f);
            s.oneWay = r.Boolean(j, at, "oneWay", false);
            s.avenue = r.Boolean(j, at, "avenue", false);
            layout.streets.push_back(s);
        }
    }
    if (const json* list = r.Array(root, "", "hills")) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::string at = JsonReader::Join("/hills", i);
            const json& j = (*list)[i];
            HillData h;
            h.name = r.String(j, at, "name");
            h.center = r.Ground(j, at, "center", {}, Need::Required);
            // The range reaches below zero, so a hill entry can also describe a hollow.
            h.height = r.Number(j, at, "height", 0.0f, -200.0f, 500.0f, Need::Required);
            h.radius = r.Number(j, at, "radius", h.radius, 1.0f, 5000.0f, Need::Required);
            layout.hills.push_back(h);
        }
    }
    if (const json* list = r.Array(root, "", "ramps")) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::string at = JsonReader::Join("/ramps", i);
            const json& j = (*list)[i];
            RampData ramp;
            ramp.name = r.String(j, at, "name");
            ramp.position = r.Ground(j, at, "position", {}, Need::Required);
            ramp.yaw = r.Number(j, at, "yaw", ramp.yaw, -360.0f, 360.0f);
            ramp.length = r.Number(j, at, "length", ramp.length, 1.0f, 200.0f);
            ramp.width = r.Number(j, at, "width", ramp.width, 1.0f, 100.0f);
            ramp.angle = r.Number(j, at, "angle", ramp.angle, 1.0f, 60.0f);
            layout.ramps.push_back(ramp);
        }
    }
    if (const json* list = r.Array(root, "", "busyCrossings")) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::string at = JsonReader::Join("/busyCrossings", i);
            BusyCrossingData b;
            b.position = r.Ground((*list)[i], at, "position", {}, Need::Required);
            b.weight = r.Integer((*list)[i], at, "weight", 0, Need::Required);
            layout.busyCrossings.push_back(b);
        }
    }
    if (const json* list = r.Array(root, "", "openBlocks")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& cell = (*list)[i];
            // The order of these tests matters: the type and the length are settled before cell[0]
            // and cell[1] are touched. [3, -1] passes, while [3], [3, 1.5] and [3, "a"] are
            // reported.
            if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number_integer() ||
                !cell[1].is_number_integer()) {
                r.Problem(JsonReader::Join("/openBlocks", i), "must be a block [column, row]");
                // Unlike a bad street or place, a bad cell is left out altogether, so positions in
                // openBlocks can differ from those in the file.
                continue;
            }
            layout.openBlocks.emplace_back(cell[0].get<int>(), cell[1].get<int>());
        }
    }
}

// Workshops and clothes shops go through ReadShowrooms because their entries wrap the place in an
// object with pivot and camera offsets. The other lists hold bare places.
void ReadPlacesFile(JsonReader& r, const json& root, PlacesData& places) {
    places.pontosDeEntregas = ReadPlaces(r, root, "pontosDeEntregas");
    places.barraquinhasDeLanches = ReadPlaces(r, root, "barraquinhasDeLanches");
    places.restaurantes = ReadPlaces(r, root, "restaurantes");
    places.transportadoras = ReadPlaces(r, root, "transportadoras");
    places.postosDeGasolinas = ReadPlaces(r, root, "postosDeGasolinas");
    places.hospitais = ReadPlaces(r, root, "hospitais");
    places.oficinas = ReadShowrooms(r, root, "oficinas");
    places.lojasDeRoupas = ReadShowrooms(r, root, "lojasDeRoupas");
    places.ruasDoGrau = ReadPlaces(r, root, "ruasDoGrau");
    if (const json* list = r.Array(root, "", "passageiros", Need::Required)) {
        for (size_t i = 0; i < list->size(); ++i) {
            // The type is tested first because get<std::string>() throws on anything but a string.
            // A throw would leave this function and end in LoadCityData's catch, skipping the
            // files still to be read.
            if (!(*list)[i].is_string()) {
                r.Problem(JsonReader::Join("/passageiros", i), "must be a name");
                continue;
            }
            places.passageiros.push_back((*list)[i].get<std::string>());
        }
    }
    if (const json* dealer = r.Object(root, "", "concessionaria", Need::Required))
        places.concessionaria = ReadPlace(r, *dealer, "/concessionaria");
}

void ReadHouse(JsonReader& r, const json& root, HouseData& house) {
    if (const json* door = r.Object(root, "", "door", Need::Required))
        house.door = ReadPlace(r, *door, "/door");
    if (const json* garage = r.Object(root, "", "garage", Need::Required))
        house.garage = ReadPlace(r, *garage, "/garage");
    house.pivoMoto = r.Ground(root, "", "pivoMoto", {}, Need::Required);
    house.pivoMotoYaw = r.Number(root, "", "pivoMotoYaw", 0.0f, -360.0f, 360.0f);
    house.interiorOrigin = r.Vector(root, "", "interiorOrigin", house.interiorOrigin);
    house.pivot = r.Vector(root, "", "pivot", house.pivot);
    house.bed = r.Vector(root, "", "bed", house.bed);
    house.exit = r.Vector(root, "", "exit", house.exit);
    house.renovation = r.Vector(root, "", "renovation", house.renovation);
    house.wardrobe = r.Vector(root, "", "wardrobe", house.wardrobe);
    if (const json* list = r.Array(root, "", "grades", Need::Required)) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::string at = JsonReader::Join("/grades", i);
            const json& j = (*list)[i];
            HouseGradeData g;
            // The position in the list serves as the fallback id, so the third grade would get 2.
            // Ids are not compared with one another here, so duplicates pass unreported.
            g.id = r.Integer(j, at, "id", static_cast<int>(i), Need::Required);
            g.name = r.String(j, at, "name");
            g.nivelNecessario = r.Integer(j, at, "nivelNecessario", 0, Need::Required);
            g.valor = r.Number(j, at, "valor", 0.0f, Need::Required);
            engine::Vector3 size = Size(r, j, at, "size");
            // Size cannot tell a missing key from an empty size, so the key is looked up again
            // here. Without this test a grade that leaves out `size` would lose the default set in
            // HouseGradeData.
            if (j.is_object() && j.contains("size")) g.size = size;
            house.grades.push_back(g);
        }
    }
}

void ReadPoints(JsonReader& r, const json& root, CityPoints& points) {
    // Where a new game puts the rider and the motorcycle: no default could stand for them.
    points.playerStart = r.Vector(root, "", "playerStart", points.playerStart, Need::Required);
    points.motoStart = r.Vector(root, "", "motoStart", points.motoStart, Need::Required);
    // From here the current values in CityPoints act as fallbacks, so an older or shorter file can
    // leave these keys out.
    points.fullRestart = r.Vector(root, "", "fullRestart", points.fullRestart);
    points.worldOrigin = r.Vector(root, "", "worldOrigin", points.worldOrigin);
    if (const json* list = r.Array(root, "", "pontosDoPlayerAposMorte", Need::Required)) {
        for (size_t i = 0; i < list->size(); ++i) {
            // Left uninitialised on purpose of the check below: the values are used only after
            // Numbers has succeeded, and the failing branch continues before reaching them.
            float n[2];
            // The entries are bare pairs such as [120, -45], not objects with a `position` key, so
            // r.Ground, which looks up a key, does not fit here.
            if (!JsonReader::Numbers((*list)[i], 2, n)) {
                r.Problem(JsonReader::Join("/pontosDoPlayerAposMorte", i),
                          "must be a ground position [x, z]");
                continue;
            }
            points.pontosDoPlayerAposMorte.push_back({n[0], n[1]});
        }
    }
    points.pontoDoReboque = r.Ground(root, "", "pontoDoReboque", {}, Need::Required);
    points.pontoDaMoto = r.Ground(root, "", "pontoDaMoto", {}, Need::Required);
    points.worldEdgeDepth = r.Number(root, "", "worldEdgeDepth", points.worldEdgeDepth, 1.0f, 1000.0f);
}

void ReadWaypoints(JsonReader& r, const json& root, std::vector<Point>& out) {
    const json* list = r.Array(root, "", "points", Need::Required);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        std::string at = JsonReader::Join("/points", i);
        const json& j = (*list)[i];
        Point p;
        p.origin = r.Integer(j, at, "origin", 0);
        p.position = r.Vector(j, at, "position", {}, Need::Required);
        p.weight = r.Integer(j, at, "weight", 0);
        if (const json* n = r.Array(j, at, "neighbours", Need::Required)) {
            for (size_t k = 0; k < n->size(); ++k) {
                // A neighbour that is not an integer is dropped, but its waypoint and the
                // remaining neighbours are kept.
                if (!(*n)[k].is_number_integer()) {
                    r.Problem(JsonReader::Join(at + "/neighbours", k), "must be a waypoint index");
                    continue;
                }
                // Out-of-range indices are kept so the check can name them; the builder drops them.
                auto v = (*n)[k].get<long long>();
                // The value is read as long long first because narrowing at once could turn
                // 4294967296 into 0, which names a real waypoint. Values beyond int become -1,
                // which is no valid position in any list.
                p.neighbours.push_back(v < INT32_MIN || v > INT32_MAX ? -1 : static_cast<int>(v));
            }
        }
        // Pushed even when some fields failed. Neighbours refer to waypoints by position in this
        // list, so leaving one out would shift every later index and link the wrong points.
        out.push_back(std::move(p));
    }
}

// `read` receives the reader and the root by reference, and both end with this call, so a callback
// must copy what it wants to keep.
template <class Fn>
void ReadFile(const std::string& dir, const std::string& name, ContentProblems* problems, Fn&& read) {
    JsonReader reader(CityFile(name), problems);
    json root;
    // When loading fails, `read` does not run and the part of the result it would have filled
    // keeps its defaults.
    if (reader.Load((std::filesystem::path(dir) / "city" / name).string(), root)) read(reader, root);
}

}  // namespace

// Returns whatever was read, even after a failure, so callers have to look at `problems` to tell a
// full city from a partial one.
CityData LoadCityData(const std::string& contentDir, ContentProblems* problems) {
    CityData data;
    // One try block spans all the files: an exception in one skips the rest, while the parts
    // already filled in `data` are still returned.
    try {
        ReadFile(contentDir, "streets.json", problems,
                 [&](JsonReader& r, const json& j) { ReadStreets(r, j, data.layout); });
        ReadFile(contentDir, "places.json", problems,
                 [&](JsonReader& r, const json& j) { ReadPlacesFile(r, j, data.places); });
        ReadFile(contentDir, "house.json", problems,
                 [&](JsonReader& r, const json& j) { ReadHouse(r, j, data.house); });
        ReadFile(contentDir, "points.json", problems,
                 [&](JsonReader& r, const json& j) { ReadPoints(r, j, data.points); });
        std::string waypoints = (std::filesystem::path(contentDir) / "city" / "waypoints.json").string();
        std::error_code ec;
        // The error_code form returns false on a failed lookup where the other form would throw,
        // so such a path leads to generated waypoints.
        if (std::filesystem::exists(waypoints, ec)) {
            // Set before the file is read, so it means that the file exists, not that it was
            // valid. A broken file leaves the list as far as it got and does not fall back to
            // generation.
            data.waypointsStored = true;
            ReadFile(contentDir, "waypoints.json", problems,
                     [&](JsonReader& r, const json& j) { ReadWaypoints(r, j, data.waypoints); });
        } else {
            // Depends on data.layout, so this step must stay after the one for streets.json.
            data.waypoints = WaypointGenerator::Generate(data.layout);
        }
    } catch (const std::exception& e) {
        // Only allocation failures can land here; report rather than take the game down.
        if (problems) problems->push_back({"city", "", std::string("could not be read: ") + e.what()});
    }
    return data;
}

}  // namespace quirandel::content
