/*
 * Writes the outer JSON by hand and lets the library serialise each point, which gives one compact
 * line per point inside a readable frame.
 */
#include "content/city/WaypointFile.h"

#include <nlohmann/json.hpp>
#include <sstream>

namespace quirandel::content {

namespace {

// Centimetres are plenty and keep the numbers short and exact in text.
double Round(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

}  // namespace

std::string WaypointFile::ToJson(const std::vector<Point>& points) {
    std::ostringstream out;
    out << "{\n  \"points\": [\n";
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        // The ordered type keeps the keys in the order they are assigned here; the plain one would
        // sort them.
        nlohmann::ordered_json j;
        j["origin"] = p.origin;
        j["neighbours"] = p.neighbours;
        j["position"] = {Round(p.position.x), Round(p.position.y), Round(p.position.z)};
        j["weight"] = p.weight;
        // The last point gets no comma, since JSON forbids a trailing one; an empty list still
        // gives a valid empty array.
        out << "    " << j.dump() << (i + 1 < points.size() ? ",\n" : "\n");
    }
    out << "  ]\n}\n";
    return out.str();
}

}  // namespace quirandel::content
