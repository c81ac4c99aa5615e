/*
 * Derives the city's blocks from its streets. Streets parallel to an axis are gathered into sorted
 * lines, and each cell between two neighbouring lines of both directions becomes a block, shrunk
 * by half of each street's width. Ground points are Vector2 values whose y is world z.
 */
#include "content/city/CityBlocks.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quirandel::content {

namespace {

// Line coordinate -> widest street on that line, and whether an avenue runs there.
struct Line {
    float width = 0;
    bool avenue = false;
};
using Lines = std::map<float, Line>;

// Several streets can share one line, as when a long road is stored in parts; the widest one sets
// the kerb, and a single avenue marks the whole line.
void AddLine(Lines& lines, float at, float width, bool avenue) {
    Line& l = lines[at];
    l.width = std::max(l.width, width);
    l.avenue = l.avenue || avenue;
}

}  // namespace

CityBlocks::CityBlocks(const StreetLayout& layout) {
    Lines northSouth, eastWest;
    bool any = false;
    for (const StreetData& s : layout.streets) {
        if (!any) {
            streetsMin = streetsMax = s.from;
            any = true;
        }
        for (engine::Vector2 p : {s.from, s.to}) {
            streetsMin = {std::min(streetsMin.x, p.x), std::min(streetsMin.y, p.y)};
            streetsMax = {std::max(streetsMax.x, p.x), std::max(streetsMax.y, p.y)};
        }
        if (std::abs(s.from.x - s.to.x) < 0.01f) AddLine(northSouth, s.from.x, s.width, s.avenue);
        else if (std::abs(s.from.y - s.to.y) < 0.01f) AddLine(eastWest, s.from.y, s.width, s.avenue);
    }
    // The bounds above are already set, so they hold even for a layout too small to enclose a
    // block.
    if (northSouth.size() < 2 || eastWest.size() < 2) return;
    std::vector<std::pair<float, Line>> xs(northSouth.begin(), northSouth.end());
    std::vector<std::pair<float, Line>> zs(eastWest.begin(), eastWest.end());
    columns_ = static_cast<int>(xs.size()) - 1;
    rows_ = static_cast<int>(zs.size()) - 1;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            CityBlock b;
            b.column = c;
            b.row = r;
            // With lines at x = 0 (10 wide) and x = 100 (20 wide), the block runs from 5 to 90.
            b.min = {xs[c].first + xs[c].second.width / 2, zs[r].first + zs[r].second.width / 2};
            b.max = {xs[c + 1].first - xs[c + 1].second.width / 2,
                     zs[r + 1].first - zs[r + 1].second.width / 2};
            b.avenueWest = xs[c].second.avenue;
            b.avenueEast = xs[c + 1].second.avenue;
            b.avenueSouth = zs[r].second.avenue;
            b.avenueNorth = zs[r + 1].second.avenue;
            // A dropped cell leaves a gap in the list, so a block's index cannot be computed from
            // its column and row.
            if (b.max.x <= b.min.x || b.max.y <= b.min.y) continue;  // streets closer than their widths
            for (auto [oc, orow] : layout.openBlocks) b.open = b.open || (oc == c && orow == r);
            blocks_.push_back(b);
        }
    }
}

const CityBlock* CityBlocks::At(engine::Vector2 p) const {
    for (const CityBlock& b : blocks_) {
        if (p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y) return &b;
    }
    return nullptr;
}

}  // namespace quirandel::content
