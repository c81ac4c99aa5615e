/*
 * Walks a loaded city and collects a list of problems, each with its file and the path inside it,
 * without changing the data or stopping at the first finding. A single-use checker builds terrain
 * and block grid from the street layout, then tests streets, waypoint graph, places, house and
 * points against them. Places and points share a few helpers: distance beyond the kerb, height of
 * the surface, and whether a spot lies inside a building. Checking a place also records its
 * trigger's footprint, and the overlap test reads those records, so it has to run last.
 */
#include "content/city/CityCheck.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <sstream>

#include "content/city/CityBlocks.h"
#include "content/city/CityTerrain.h"
#include "content/city/StreetGeometry.h"
#include "content/city/WaypointGenerator.h"

namespace quirandel::content {

namespace {

using engine::Vector2;
using engine::Vector3;

// These paths go into each problem as its file. Trigger volumes keep the bare pointers, which stay
// valid because they point to string literals.
const char* kStreets = "city/streets.json";
const char* kPlaces = "city/places.json";
const char* kHouse = "city/house.json";
const char* kPoints = "city/points.json";
const char* kWaypoints = "city/waypoints.json";

// Rounds to one decimal, so a distance just over a limit can read like the limit itself: 15.04 m
// prints as 15.0.
std::string Fmt(float v) {
    std::ostringstream o;
    o.precision(1);
    o << std::fixed << v;
    return o.str();
}

// Serves one run over one CityData. It keeps only a reference to the data, so the data must
// outlive it.
class Checker {
public:
    explicit Checker(const CityData& d) : data_(d), terrain_(d.layout), blocks_(d.layout) {}

    // CheckPlaces and CheckHouse fill volumes_ through CheckPlace, so CheckOverlaps must follow
    // both; earlier it would compare an incomplete list.
    ContentProblems Run() {
        CheckStreets();
        CheckWaypoints();
        CheckPlaces();
        CheckHouse();
        CheckPoints();
        CheckOverlaps();
        // A member is not moved implicitly on return, hence the std::move. It empties the list,
        // and volumes_ stays filled, so a second run on the same object would compare each volume
        // with its own duplicate.
        return std::move(problems_);
    }

private:
    void Problem(const char* file, std::string path, std::string message) {
        problems_.push_back({file, std::move(path), std::move(message)});
    }

    // Distance from p beyond the kerb of the nearest street (0 on the street), and that street.
    float BeyondKerb(Vector2 p, const StreetData** nearest = nullptr) const {
        // With no streets this stays infinite and `nearest` is left untouched, so a caller passing
        // it must initialise it.
        float best = INFINITY;
        for (const StreetData& s : data_.layout.streets) {
            // Negative while p is on the carriageway. For a 12 m wide street, a point 10 m from
            // the centre line gives 10 - 6 = 4, and one 2 m from it gives -4. The raw values are
            // compared and clamped only at the end, so where streets cross, the one p lies deepest
            // in wins.
            float d = StreetGeometry::DistanceToCentre(p, s) - s.width / 2;
            if (d < best) {
                best = d;
                if (nearest) *nearest = &s;
            }
        }
        return std::max(best, 0.0f);
    }

    // The distance is in three dimensions, so the caller must give p a height comparable to the
    // nodes' own. An empty graph yields infinity, which fails any limit.
    float NearestNode(Vector3 p) const {
        float best = INFINITY;
        for (const Point& n : data_.waypoints) best = std::min(best, Vector3::Distance(n.position, p));
        return best;
    }

    // Ground pairs hold world z in their y. The bounds are the streets' extent widened by the
    // grass margin, edges included.
    bool InsideCity(Vector2 p) const {
        float m = data_.layout.margin;
        return p.x >= blocks_.streetsMin.x - m && p.x <= blocks_.streetsMax.x + m &&
               p.y >= blocks_.streetsMin.y - m && p.y <= blocks_.streetsMax.y + m;
    }

    void CheckStreets() {
        const auto& streets = data_.layout.streets;
        if (streets.empty()) Problem(kStreets, "/streets", "the city has no streets");
        for (size_t i = 0; i < streets.size(); ++i) {
            std::string at = "/streets/" + std::to_string(i);
            // Measured between the end points of the centre line; exactly 1 m passes.
            if (Vector2::Distance(streets[i].from, streets[i].to) < 1.0f)
                Problem(kStreets, at, "is shorter than 1 m");
            if (streets[i].width <= 0.0f) Problem(kStreets, at + "/width", "must be above 0");
        }
        // Skipped when there are no streets at all, since that has already been reported above.
        if (!streets.empty() && blocks_.blocks().empty())
            Problem(kStreets, "/streets",
                    "no blocks: the city needs two or more streets along x and along z");
        for (size_t i = 0; i < data_.layout.hills.size(); ++i) {
            if (data_.layout.hills[i].radius <= 0.0f)
                Problem(kStreets, "/hills/" + std::to_string(i) + "/radius", "must be above 0");
        }
        for (size_t i = 0; i < data_.layout.openBlocks.size(); ++i) {
            // Indices count from 0, so a grid of 4 columns accepts columns 0 to 3.
            auto [c, r] = data_.layout.openBlocks[i];
            if (c < 0 || r < 0 || c >= blocks_.columns() || r >= blocks_.rows())
                Problem(kStreets, "/openBlocks/" + std::to_string(i),
                        "names no block (the grid has " + std::to_string(blocks_.columns()) +
                            " columns and " + std::to_string(blocks_.rows()) + " rows)");
        }
        for (size_t i = 0; i < data_.layout.ramps.size(); ++i) {
            if (!InsideCity(data_.layout.ramps[i].position))
                Problem(kStreets, "/ramps/" + std::to_string(i) + "/position", "lies outside the city");
        }
        if (data_.layout.spacing.maxGap <= 0.0f) Problem(kStreets, "/spacing/maxGap", "must be above 0");
    }

    void CheckWaypoints() {
        const auto& points = data_.waypoints;
        // A generated graph has no file of its own, so its problems are filed under the streets it
        // was derived from.
        const char* file = data_.waypointsStored ? kWaypoints : kStreets;
        if (points.empty()) {
            Problem(file, "/points", "the waypoint graph is empty");
            return;
        }
        const int n = static_cast<int>(points.size());
        // Guards the reachability walk, which uses neighbour indices without a bounds check. One
        // bad index anywhere switches the walk off.
        bool referencesResolve = true;
        for (int i = 0; i < n; ++i) {
            std::string at = "/points/" + std::to_string(i);
            const auto& nb = points[static_cast<size_t>(i)].neighbours;
            for (size_t k = 0; k < nb.size(); ++k) {
                if (nb[k] < 0 || nb[k] >= n) {
                    Problem(file, at + "/neighbours/" + std::to_string(k),
                            "refers to waypoint " + std::to_string(nb[k]) + ", but there are only " +
                                std::to_string(n));
                    referencesResolve = false;
                } else if (nb[k] == i) {
                    // A self-reference is a problem but still a valid index, so the reachability
                    // walk can go ahead.
                    Problem(file, at + "/neighbours/" + std::to_string(k), "refers to the waypoint itself");
                }
            }
            Vector3 p = points[static_cast<size_t>(i)].position;
            // Height is ignored here, and a node may sit up to 1 m past the kerb.
            if (BeyondKerb({p.x, p.z}) > 1.0f) Problem(file, at + "/position", "lies off the streets");
            if (points[static_cast<size_t>(i)].origin < 0)
                Problem(file, at + "/origin", "must not be negative");
        }
        if (referencesResolve) CheckReachability();
        // Only a stored graph can go stale against the streets; a generated one came from them
        // already. The comparison rebuilds the whole graph from the current layout.
        if (data_.waypointsStored && !data_.layout.streets.empty() &&
            !SameGraph(points, WaypointGenerator::Generate(data_.layout)))
            Problem(kWaypoints, "/points",
                    "does not match the streets; regenerate it with `quirandel content graph`");
    }

    // Compares index by index, including the order within each neighbour list, so the same graph
    // with its nodes renumbered counts as different. `origin` is not compared.
    static bool SameGraph(const std::vector<Point>& a, const std::vector<Point>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].neighbours != b[i].neighbours || a[i].weight != b[i].weight) return false;
            // Positions may differ by up to 5 cm, which lets small rounding differences through;
            // weights and neighbours must match exactly.
            if (Vector3::Distance(a[i].position, b[i].position) > 0.05f) return false;
        }
        return true;
    }

    // Every node reaches every other exactly when all reach node 0 and node 0 reaches all.
    void CheckReachability() {
        const auto& points = data_.waypoints;
        const size_t n = points.size();
        // Each edge i to j is stored here as j to i, so walking from node 0 over these lists finds
        // the nodes that can get back to it. With edges 0 to 1, 1 to 0 and 0 to 2, the forward
        // walk sees all three, but the reverse walk misses 2, which has no way back.
        std::vector<std::vector<int>> reverse(n);
        for (size_t i = 0; i < n; ++i)
            for (int j : points[i].neighbours) reverse[static_cast<size_t>(j)].push_back(static_cast<int>(i));
        // Breadth-first walk from node 0; `next` supplies the edge lists, so the same code serves
        // both directions. It needs at least one node, which CheckWaypoints ensures by returning
        // early on an empty graph.
        auto reach = [n](auto&& next) {
            std::vector<bool> seen(n, false);
            std::queue<int> open;
            open.push(0);
            seen[0] = true;
            while (!open.empty()) {
                int at = open.front();
                open.pop();
                for (int j : next(at)) {
                    if (!seen[static_cast<size_t>(j)]) {
                        // Marked when queued rather than when taken out, so a node enters the
                        // queue once and cycles end.
                        seen[static_cast<size_t>(j)] = true;
                        open.push(j);
                    }
                }
            }
            return seen;
        };
        // The explicit reference return type avoids copying a neighbour list for each visited
        // node.
        auto forward = reach(
            [&](int i) -> const std::vector<int>& { return points[static_cast<size_t>(i)].neighbours; });
        auto backward =
            reach([&](int i) -> const std::vector<int>& { return reverse[static_cast<size_t>(i)]; });
        const char* file = data_.waypointsStored ? kWaypoints : kStreets;
        int reported = 0, unreachable = 0, stuck = 0;
        for (size_t i = 0; i < n; ++i) {
            unreachable += !forward[i];
            stuck += !backward[i];
            // Caps the individual entries at ten, so one cut street does not flood the list. A
            // node failing both ways gets a single entry, naming the missing way in.
            if ((!forward[i] || !backward[i]) && reported < 10) {
                ++reported;
                Problem(file, "/points/" + std::to_string(i),
                        !forward[i] ? "cannot be reached from waypoint 0 along the directed edges"
                                    : "has no way back to waypoint 0 along the directed edges");
            }
        }
        if (unreachable + stuck > reported)
            Problem(file, "/points",
                    std::to_string(unreachable) + " waypoints cannot be reached and " +
                        std::to_string(stuck) + " cannot return (only the first 10 are listed)");
    }

    // A trigger volume on the ground, to find places whose volumes overlap.
    struct Volume {
        const char* file;
        std::string path;
        std::string name;
        // World-aligned bounds on the ground, with z held in y.
        Vector2 min, max;
    };

    void CheckOverlaps() {
        for (size_t i = 0; i < volumes_.size(); ++i) {
            // Stopping at j < i visits each pair once and never a volume with itself; the later
            // volume gets the problem.
            for (size_t j = 0; j < i; ++j) {
                const Volume& a = volumes_[i];
                const Volume& b = volumes_[j];
                // Strict comparisons let volumes touch: spans 0 to 4 and 4 to 8 do not overlap,
                // because 4 < 4 is false. Height plays no part.
                if (a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y)
                    Problem(a.file, a.path,
                            "overlaps the trigger volume of " + b.name + ", so both would answer at once");
            }
        }
    }

    void AddVolume(const char* file, const std::string& at, const PlaceData& p) {
        // Without a footprint there is nothing to overlap.
        if (p.trigger.x <= 0 || p.trigger.z <= 0) return;
        float yaw = p.yaw * 3.14159265f / 180.0f;
        // f is the way the place faces and r its right-hand side. Yaw 0 gives f = (0, 1) and r =
        // (1, 0); yaw 90 gives f = (1, 0) and r = (0, -1).
        Vector2 f{std::sin(yaw), std::cos(yaw)}, r{f.y, -f.x};
        Vector2 c = p.position + r * p.triggerOffset.x + f * p.triggerOffset.z;
        // Half extents of the world-aligned rectangle around the turned box. A trigger 4 wide and
        // 2 deep at yaw 90 gives hx = 1 and hz = 2, the sides swapped; at 45 degrees both become
        // about 2.12.
        float hx = std::abs(r.x) * p.trigger.x / 2 + std::abs(f.x) * p.trigger.z / 2;
        float hz = std::abs(r.y) * p.trigger.x / 2 + std::abs(f.y) * p.trigger.z / 2;
        volumes_.push_back({file, at + "/trigger", p.name, {c.x - hx, c.y - hz}, {c.x + hx, c.y + hz}});
    }

    // `entered`: the rider uses the place by riding or walking into its trigger.
    void CheckPlace(const char* file, const std::string& at, const PlaceData& p, bool entered = false) {
        // Comes before the early return below, so a place outside the city still takes part in the
        // overlap test.
        AddVolume(file, at, p);
        if (p.name.empty()) Problem(file, at + "/name", "is empty");
        if (!InsideCity(p.position)) {
            Problem(file, at + "/position", "lies outside the city");
            return;
        }
        float kerb = BeyondKerb(p.position);
        if (kerb > CityCheck::kPlaceToKerb)
            Problem(file, at + "/position",
                    "lies " + Fmt(kerb) + " m from the nearest street (at most " +
                        Fmt(CityCheck::kPlaceToKerb) + ")");
        // Lifts the position to street height first, because NearestNode also counts the height
        // difference.
        float node = NearestNode(terrain_.OnStreet(p.position));
        if (node > CityCheck::kPlaceToNode)
            Problem(file, at + "/position",
                    "lies " + Fmt(node) + " m from the nearest waypoint (at most " +
                        Fmt(CityCheck::kPlaceToNode) + ")");
        if (p.trigger.x < 0 || p.trigger.y < 0 || p.trigger.z < 0)
            Problem(file, at + "/trigger", "sizes must not be negative");
        // A trigger with an edge of 0 can never be entered: the place would be dead.
        else if (entered && !(p.trigger.x > 0 && p.trigger.y > 0 && p.trigger.z > 0))
            Problem(file, at + "/trigger",
                    "each edge must be above 0: the rider enters this place through it");
    }

    void CheckList(const char* key, const std::vector<PlaceData>& list, size_t atLeast,
                   bool entered = false) {
        // A list that is too short still has its existing entries checked.
        if (list.size() < atLeast)
            Problem(kPlaces, std::string("/") + key, "needs at least " + std::to_string(atLeast) + " places");
        for (size_t i = 0; i < list.size(); ++i)
            CheckPlace(kPlaces, std::string("/") + key + "/" + std::to_string(i), list[i], entered);
    }

    void CheckShowrooms(const char* key, const std::vector<ShowroomData>& list) {
        if (list.empty()) Problem(kPlaces, std::string("/") + key, "needs at least 1 place");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = std::string("/") + key + "/" + std::to_string(i);
            const PlaceData& p = list[i].place;
            CheckPlace(kPlaces, at + "/place", p);
            // The turntable carries the bike or the rider: it must stand on open ground.
            Vector2 f{std::sin(p.yaw * 3.14159265f / 180.0f), std::cos(p.yaw * 3.14159265f / 180.0f)},
                r{f.y, -f.x};
            // Turns the local offset into world ground coordinates. A place at (100, 50) with yaw
            // 0 and offset z of -10 puts the turntable at (100, 40), inside the block.
            Vector2 g = p.position + r * list[i].pivotOffset.x + f * list[i].pivotOffset.z;
            CheckStandingPoint(kPlaces, at + "/pivotOffset",
                               {g.x, Surface(g) + std::max(list[i].pivotOffset.y, 0.0f), g.y});
        }
    }

    void CheckPlaces() {
        const PlacesData& p = data_.places;
        // The job controller never picks the last delivery point as a destination, so one is not enough.
        CheckList("pontosDeEntregas", p.pontosDeEntregas, 2);
        // The final `true` demands a trigger with volume on all three axes; lists without it may
        // leave the trigger at zero.
        CheckList("barraquinhasDeLanches", p.barraquinhasDeLanches, 1, true);
        CheckList("restaurantes", p.restaurantes, 1);
        CheckList("transportadoras", p.transportadoras, 1);
        CheckList("postosDeGasolinas", p.postosDeGasolinas, 1, true);
        CheckList("hospitais", p.hospitais, 1, true);
        CheckList("ruasDoGrau", p.ruasDoGrau, 1);
        CheckShowrooms("oficinas", p.oficinas);
        CheckShowrooms("lojasDeRoupas", p.lojasDeRoupas);
        if (p.passageiros.empty()) Problem(kPlaces, "/passageiros", "needs at least 1 passenger");
        CheckPlace(kPlaces, "/concessionaria", p.concessionaria, true);
    }

    void CheckHouse() {
        const HouseData& h = data_.house;
        // The door and garage leave `entered` at false because their triggers are tested just
        // below with messages of their own; passing true would report a zero edge twice.
        CheckPlace(kHouse, "/door", h.door);
        CheckPlace(kHouse, "/garage", h.garage);
        if (h.door.trigger.x <= 0 || h.door.trigger.y <= 0 || h.door.trigger.z <= 0)
            Problem(kHouse, "/door/trigger", "the door needs a trigger volume");
        if (h.garage.trigger.x <= 0 || h.garage.trigger.y <= 0 || h.garage.trigger.z <= 0)
            Problem(kHouse, "/garage/trigger", "the garage needs a trigger volume");
        // The height is derived from the surface itself, so the height limits cannot fail here;
        // what is tested is being inside the city and outside buildings.
        CheckStandingPoint(kHouse, "/pivoMoto", {h.pivoMoto.x, Surface(h.pivoMoto) + 0.3f, h.pivoMoto.y});
        if (h.grades.empty()) Problem(kHouse, "/grades", "needs at least 1 house grade");
        for (size_t i = 0; i < h.grades.size(); ++i) {
            std::string at = "/grades/" + std::to_string(i);
            const HouseGradeData& g = h.grades[i];
            // The save stores the grade's id and the renovation offers the grade after the current one.
            if (g.id != static_cast<int>(i))
                Problem(kHouse, at + "/id", "must equal its position " + std::to_string(i));
            if (g.valor < 0) Problem(kHouse, at + "/valor", "must not be negative");
            if (g.nivelNecessario < 0) Problem(kHouse, at + "/nivelNecessario", "must not be negative");
            // Equal levels are allowed, and the first grade has no predecessor to compare with.
            if (i > 0 && g.nivelNecessario < h.grades[i - 1].nivelNecessario)
                Problem(kHouse, at + "/nivelNecessario", "is below the previous grade's");
            if (g.size.x < 2 || g.size.y < 2 || g.size.z < 2)
                Problem(kHouse, at + "/size", "the room is too small to stand in");
        }
    }

    // A point where someone is put down must lie inside the city, above its ground and not too
    // far above it, and outside the buildings of the places.
    void CheckStandingPoint(const char* file, const std::string& at, Vector3 p) {
        Vector2 g{p.x, p.z};
        if (!InsideCity(g)) {
            Problem(file, at, "lies outside the city");
            return;
        }
        float ground = Surface(g);
        // One centimetre of slack absorbs float error. Over ground at 2.0, heights from 1.99 to
        // 5.0 pass.
        if (p.y < ground - 0.01f) Problem(file, at, "lies " + Fmt(ground - p.y) + " m under the ground");
        else if (p.y > ground + CityCheck::kDropAllowance)
            Problem(file, at, "lies " + Fmt(p.y - ground) + " m above the ground");
        if (const char* inside = InsideBuilding(g))
            Problem(file, at, std::string("lies inside the building of ") + inside);
    }

    float Surface(Vector2 g) const {
        // BeyondKerb clamps to exactly 0 on a street, so this comparison separates carriageway
        // from everything beyond the kerb.
        return BeyondKerb(g) > 0.0f ? terrain_.Sidewalk(g) : terrain_.Ground(g);
    }

    // Returns the name of the first building whose footprint holds g, or null on open ground. The
    // text belongs to the city data, so it lives as long as that does.
    const char* InsideBuilding(Vector2 g) const {
        auto inside = [&](const PlaceData& p) {
            if (p.building.x <= 0 || p.building.z <= 0) return false;
            float yaw = p.yaw * 3.14159265f / 180.0f;
            Vector2 fwd{std::sin(yaw), std::cos(yaw)}, right{std::cos(yaw), -std::sin(yaw)};
            Vector2 d = g - p.position;
            // The building starts `setback` behind the position and extends away from the street.
            // With yaw 0, position (0, 0), setback 3 and a building 10 wide and 8 deep, the point
            // (2, -5) gives along = 5 - 3 = 2 and across = 2, so it is inside.
            float along = -Vector2::Dot(d, fwd) - p.setback;  // depth behind the building's front
            float across = Vector2::Dot(d, right);
            return along > 0 && along < p.building.z && std::abs(across) < p.building.x / 2;
        };
        auto any = [&](const auto& list) -> const char* {
            // Must bind by reference: a copy would die with the loop and leave the returned
            // pointer dangling.
            for (const auto& p : list)
                if (inside(p)) return p.name.c_str();
            return nullptr;
        };
        const PlacesData& pl = data_.places;
        for (const auto* list : {&pl.pontosDeEntregas, &pl.barraquinhasDeLanches, &pl.restaurantes,
                                 &pl.transportadoras, &pl.postosDeGasolinas, &pl.hospitais})
            if (const char* n = any(*list)) return n;
        for (const auto* list : {&pl.oficinas, &pl.lojasDeRoupas})
            for (const auto& s : *list)
                if (inside(s.place)) return s.place.name.c_str();
        if (inside(pl.concessionaria)) return pl.concessionaria.name.c_str();
        if (inside(data_.house.door)) return data_.house.door.name.c_str();
        return nullptr;
    }

    void CheckPoints() {
        const CityPoints& p = data_.points;
        // These four carry their own height, so here the limits above and below the ground really
        // apply.
        CheckStandingPoint(kPoints, "/playerStart", p.playerStart);
        CheckStandingPoint(kPoints, "/motoStart", p.motoStart);
        CheckStandingPoint(kPoints, "/fullRestart", p.fullRestart);
        CheckStandingPoint(kPoints, "/worldOrigin", p.worldOrigin);
        if (p.pontosDoPlayerAposMorte.empty())
            Problem(kPoints, "/pontosDoPlayerAposMorte", "needs at least 1 respawn point");
        for (size_t i = 0; i < p.pontosDoPlayerAposMorte.size(); ++i) {
            Vector2 g = p.pontosDoPlayerAposMorte[i];
            // Only a ground pair is stored, so the point is placed 0.1 m above its own surface and
            // just its location is judged.
            CheckStandingPoint(kPoints, "/pontosDoPlayerAposMorte/" + std::to_string(i),
                               {g.x, Surface(g) + 0.1f, g.y});
        }
        CheckStandingPoint(kPoints, "/pontoDoReboque",
                           {p.pontoDoReboque.x, Surface(p.pontoDoReboque) + 0.1f, p.pontoDoReboque.y});
        CheckStandingPoint(kPoints, "/pontoDaMoto",
                           {p.pontoDaMoto.x, Surface(p.pontoDaMoto) + 0.1f, p.pontoDaMoto.y});
        if (p.worldEdgeDepth <= 0) Problem(kPoints, "/worldEdgeDepth", "must be above 0");
    }

    const CityData& data_;
    // Built once from the layout and shared by the checks.
    CityTerrain terrain_;
    CityBlocks blocks_;
    ContentProblems problems_;
    // Filled by AddVolume in checking order, which decides which of two overlapping places is
    // blamed.
    std::vector<Volume> volumes_;
};

}  // namespace

ContentProblems CityCheck::Check(const CityData& data) { return Checker(data).Run(); }

}  // namespace quirandel::content
