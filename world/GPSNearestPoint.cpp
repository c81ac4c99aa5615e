#include "world/GPSNearestPoint.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

// Coordinates within this bound keep every squared distance a finite float.
constexpr double kLimit = 1e15;
// A cell is skipped only when even its nearest corner, shrunk by more than float rounding can take
// off a squared distance, is strictly farther than the best waypoint: then none of its waypoints
// can be nearer or tie.
constexpr double kShrink = 1.0 - 1e-6;
constexpr double kTiny = 1e-30;

bool Usable(Vector3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) <= kLimit &&
           std::fabs(p.y) <= kLimit && std::fabs(p.z) <= kLimit;
}

bool Beyond(double lowerBound, float best) {
    return lowerBound * kShrink - kTiny > static_cast<double>(best);
}

}  // namespace

int GPSNearestPoint::Scan(const std::vector<Ponto>& nodes, Vector3 position) {
    if (nodes.empty()) return -1;
    int best = 0;
    float bestDistance = (nodes.front().posicao - position).sqrMagnitude();
    const int n = static_cast<int>(nodes.size());
    for (int i = 1; i < n; ++i) {
        const float d = (nodes[static_cast<size_t>(i)].posicao - position).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void GPSNearestPoint::Build(const std::vector<Ponto>& nodes) {
    usable_ = false;
    first_.clear();
    entries_.clear();
    if (nodes.empty()) return;
    for (const Ponto& p : nodes)
        if (!Usable(p.posicao)) return;

    double maxX = nodes.front().posicao.x, maxZ = nodes.front().posicao.z;
    minX_ = maxX;
    minZ_ = maxZ;
    for (const Ponto& p : nodes) {
        minX_ = std::min(minX_, static_cast<double>(p.posicao.x));
        maxX = std::max(maxX, static_cast<double>(p.posicao.x));
        minZ_ = std::min(minZ_, static_cast<double>(p.posicao.z));
        maxZ = std::max(maxZ, static_cast<double>(p.posicao.z));
    }
    // About two waypoints a cell over the ground they cover (or along it, when they lie in a line).
    const double width = maxX - minX_, depth = maxZ - minZ_, n = static_cast<double>(nodes.size());
    cell_ = std::max(std::sqrt(width * depth * 2.0 / n), std::max(width, depth) * 2.0 / n);
    if (!(cell_ > 0.0)) cell_ = 1.0;
    columns_ = static_cast<int>(std::min(width / cell_, n)) + 1;
    rows_ = static_cast<int>(std::min(depth / cell_, n)) + 1;

    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    std::vector<uint32_t> cellOf(nodes.size());
    first_.assign(cells + 1, 0);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int cx = std::clamp(static_cast<int>((nodes[i].posicao.x - minX_) / cell_), 0, columns_ - 1);
        const int cz = std::clamp(static_cast<int>((nodes[i].posicao.z - minZ_) / cell_), 0, rows_ - 1);
        cellOf[i] = static_cast<uint32_t>(cz * columns_ + cx);
        ++first_[cellOf[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c) first_[c + 1] += first_[c];
    entries_.resize(nodes.size());
    std::vector<uint32_t> fill(first_.begin(), first_.end() - 1);
    for (size_t i = 0; i < nodes.size(); ++i)
        entries_[fill[cellOf[i]]++] = {nodes[i].posicao, static_cast<int32_t>(i)};
    usable_ = true;
}

// The squared ground distance from (x, z) to cell (cx, cz), the cell widened a little for the
// rounding that placed its waypoints.
double GPSNearestPoint::CellLowerBound(int cx, int cz, double x, double z) const {
    const double margin = cell_ * 1e-9;
    const double x0 = minX_ + cx * cell_ - margin, x1 = minX_ + (cx + 1) * cell_ + margin;
    const double z0 = minZ_ + cz * cell_ - margin, z1 = minZ_ + (cz + 1) * cell_ + margin;
    const double dx = x < x0 ? x0 - x : (x > x1 ? x - x1 : 0.0);
    const double dz = z < z0 ? z0 - z : (z > z1 ? z - z1 : 0.0);
    return dx * dx + dz * dz;
}

int GPSNearestPoint::Nearest(const std::vector<Ponto>& nodes, Vector3 position) const {
    if (!usable_ || entries_.size() != nodes.size() || !Usable(position)) return Scan(nodes, position);
    const double x = position.x, z = position.z;
    const int ccx = static_cast<int>(std::clamp(std::floor((x - minX_) / cell_), 0.0, columns_ - 1.0));
    const int ccz = static_cast<int>(std::clamp(std::floor((z - minZ_) / cell_), 0.0, rows_ - 1.0));

    int best = -1;
    float bestDistance = 0.0f;
    auto visit = [&](int cx, int cz) {
        if (best >= 0 && Beyond(CellLowerBound(cx, cz, x, z), bestDistance)) return;
        const size_t c = static_cast<size_t>(cz) * static_cast<size_t>(columns_) + static_cast<size_t>(cx);
        for (uint32_t k = first_[c]; k < first_[c + 1]; ++k) {
            const Entry& e = entries_[k];
            const float d = (e.posicao - position).sqrMagnitude();
            if (best < 0 || d < bestDistance || (d == bestDistance && e.index < best)) {
                best = e.index;
                bestDistance = d;
            }
        }
    };
    // Rings of cells around the position's cell: every cell of ring r lies at least r - 1 cells away.
    const int rings = std::max(columns_, rows_);
    for (int r = 0; r <= rings; ++r) {
        if (best >= 0 && r >= 1 && Beyond(std::pow((r - 1) * cell_, 2.0), bestDistance)) break;
        const int z0 = std::max(ccz - r, 0), z1 = std::min(ccz + r, rows_ - 1);
        for (int cz = z0; cz <= z1; ++cz) {
            if (cz == ccz - r || cz == ccz + r) {
                for (int cx = std::max(ccx - r, 0); cx <= std::min(ccx + r, columns_ - 1); ++cx)
                    visit(cx, cz);
            } else {
                if (ccx - r >= 0) visit(ccx - r, cz);
                if (r > 0 && ccx + r < columns_) visit(ccx + r, cz);
            }
        }
    }
    return best;
}
