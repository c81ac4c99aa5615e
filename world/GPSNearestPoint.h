#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "world/Ponto.h"

// Finds the GPS waypoint nearest to a position without a scan of every waypoint: the waypoints are
// sorted into square cells on the ground, and only the cells that could hold a waypoint as near as
// the best one found so far are read. The answer is always the scan's: the smallest squared
// distance as the scan computes it, and among equal distances the waypoint earliest in the list.
// Where that cannot be promised (a waypoint or the position not a finite number, or coordinates so
// large that squared distances lose their meaning) it scans.
class GPSNearestPoint {
public:
    // Sorts `nodes` into cells; call again whenever their positions change.
    void Build(const std::vector<Ponto>& nodes);

    // The index in `nodes` of the waypoint nearest to `position`; -1 for an empty list. `nodes`
    // must be the list last built from.
    int Nearest(const std::vector<Ponto>& nodes, engine::Vector3 position) const;

    // The plain scan: keeps the first waypoint and replaces it only by a strictly nearer one.
    static int Scan(const std::vector<Ponto>& nodes, engine::Vector3 position);

private:
    struct Entry {
        engine::Vector3 posicao;
        int32_t index;
    };
    double CellLowerBound(int cx, int cz, double x, double z) const;

    bool usable_ = false;  // false: every query scans
    double minX_ = 0, minZ_ = 0, cell_ = 1;
    int columns_ = 0, rows_ = 0;
    std::vector<uint32_t> first_;  // cell c holds entries_[first_[c] .. first_[c + 1])
    std::vector<Entry> entries_;
};
