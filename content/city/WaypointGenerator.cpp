/*
 * Turns the street layout into a directed graph by walking the streets one at a time. `Stops` cuts
 * a street at its crossings, `Generate` divides the spans between stops into equal pieces, and
 * `NodeAt` supplies the node for each cut. Two streets become connected when the positions each
 * works out for their crossing fall within the merge radius and so give the same index. Weights
 * come last, because they are looked up among the finished nodes.
 */
#include "content/city/WaypointGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "content/city/CityTerrain.h"
#include "content/city/StreetGeometry.h"

namespace quirandel::content {

namespace {

using engine::Vector2;

// `ground_` and `points_` run in parallel: the same index means the same node in both, and in
// `neighbours` and `cells_` too. Nodes are only appended, so an index stays valid once given out.
class GraphBuilder {
public:
    GraphBuilder(const StreetLayout& layout)
        : terrain_(layout), merge_(std::max(layout.spacing.mergeRadius, 0.01f)) {}

    // The node at `p`, shared with the earliest node already within the merge radius. Nodes are
    // filed in cells of the merge radius, so only the 3 x 3 cells around p are searched.
    int NodeAt(Vector2 p) {
        // A cell is as wide as the merge radius, so a node within that radius is at most one cell
        // away on either axis. The constructor's 0.01 minimum keeps the division in `Cell` valid.
        int64_t cx = Cell(p.x), cz = Cell(p.y);
        int found = -1;
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dz = -1; dz <= 1; ++dz) {
                auto it = cells_.find(Key(cx + dx, cz + dz));
                if (it == cells_.end()) continue;
                for (int i : it->second) {
                    // Taking the lowest index makes the result independent of the order in which
                    // cells are visited.
                    if ((ground_[static_cast<size_t>(i)] - p).sqrMagnitude() <= merge_ * merge_ &&
                        (found < 0 || i < found))
                        found = i;
                }
            }
        }
        if (found >= 0) return found;
        ground_.push_back(p);
        Point node;
        node.position = terrain_.OnStreet(p);
        points_.push_back(node);
        int index = static_cast<int>(points_.size()) - 1;
        cells_[Key(cx, cz)].push_back(index);
        return index;
    }

    void Link(int from, int to) {
        // Merging can give both ends of a short piece the same node, which must not become its own
        // neighbour.
        if (from == to) return;
        auto& n = points_[static_cast<size_t>(from)].neighbours;
        if (std::find(n.begin(), n.end(), to) == n.end()) n.push_back(to);
    }

    // Scans all nodes and returns -1 when none lies within the limit; on a tie the later node
    // wins.
    int Nearest(Vector2 p, float within) const {
        int best = -1;
        float bestSqr = within * within;
        for (size_t i = 0; i < ground_.size(); ++i) {
            float d = (ground_[i] - p).sqrMagnitude();
            if (d <= bestSqr) {
                bestSqr = d;
                best = static_cast<int>(i);
            }
        }
        return best;
    }

    std::vector<Point>& points() { return points_; }

private:
    int64_t Cell(float v) const { return static_cast<int64_t>(std::floor(v / merge_)); }
    // Packs x into the high half and the low 32 bits of z into the other; the mask stops a
    // negative z from flipping the bits of x.
    static uint64_t Key(int64_t x, int64_t z) {
        return (static_cast<uint64_t>(x) << 32) ^ (static_cast<uint64_t>(z) & 0xffffffffu);
    }

    CityTerrain terrain_;
    float merge_;
    std::vector<Vector2> ground_;
    std::vector<Point> points_;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
};

// The stops along one street: its ends and every crossing, in order from `from`.
std::vector<float> Stops(const StreetLayout& layout, size_t index) {
    const StreetData& s = layout.streets[index];
    std::vector<float> ts{0.0f, 1.0f};
    for (size_t j = 0; j < layout.streets.size(); ++j) {
        float t;
        if (j != index && StreetGeometry::Crossing(s, layout.streets[j], t))
            ts.push_back(std::clamp(t, 0.0f, 1.0f));
    }
    std::sort(ts.begin(), ts.end());
    return ts;
}

}  // namespace

std::vector<Point> WaypointGenerator::Generate(const StreetLayout& layout) {
    GraphBuilder graph(layout);
    const float maxGap = std::max(layout.spacing.maxGap, 5.0f);
    for (size_t i = 0; i < layout.streets.size(); ++i) {
        const StreetData& s = layout.streets[i];
        float length = Vector2::Distance(s.from, s.to);
        if (length <= 0.0f) continue;
        std::vector<float> stops = Stops(layout, i);
        int previous = graph.NodeAt(s.from);
        for (size_t k = 1; k < stops.size(); ++k) {
            float span = (stops[k] - stops[k - 1]) * length;
            if (span <= 0.0f) continue;
            // With a gap of 30, a span of 100 gives ceil(3.33) = 4 pieces of 25. The small
            // subtraction keeps a span of 60 at 2 pieces even if rounding puts the ratio just
            // above 2.
            int pieces = static_cast<int>(std::ceil(span / maxGap - 1e-4f));
            for (int p = 1; p <= pieces; ++p) {
                float t = stops[k - 1] +
                          (stops[k] - stops[k - 1]) * static_cast<float>(p) / static_cast<float>(pieces);
                int node = graph.NodeAt(s.from + (s.to - s.from) * t);
                graph.Link(previous, node);
                if (!s.oneWay) graph.Link(node, previous);
                // Carried across stops as well as pieces, so the chain of edges runs unbroken from
                // one end of the street to the other.
                previous = node;
            }
        }
    }
    for (const BusyCrossingData& busy : layout.busyCrossings) {
        // A busy crossing with no node in reach is ignored, and if two pick the same node the
        // later weight stays.
        int node = graph.Nearest(busy.position, std::max(layout.spacing.mergeRadius, 1.0f));
        if (node >= 0) graph.points()[static_cast<size_t>(node)].weight = busy.weight;
    }
    // `points()` returns a reference, so without the move the whole graph would be copied; the
    // builder is not used afterwards.
    return std::move(graph.points());
}

}  // namespace quirandel::content
