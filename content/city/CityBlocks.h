#pragma once
#include <vector>

#include "content/city/CityData.h"

namespace quirandel::content {

// One block: the ground between two neighbouring north-south and two east-west streets.
struct CityBlock {
    int column = 0, row = 0;
    engine::Vector2 min, max;  // the kerbs: the block's sidewalk starts here
    bool open = false;         // a park or yard: no buildings of its own
    // Whether the street along each side is an avenue: north, south, east, west.
    bool avenueNorth = false, avenueSouth = false, avenueEast = false, avenueWest = false;
    engine::Vector2 center() const { return (min + max) * 0.5f; }
};

// The blocks of a layout. North-south streets are those running along z, east-west along x; the
// blocks are the cells between consecutive lines of each, so diagonal streets cut no blocks.
class CityBlocks {
public:
    explicit CityBlocks(const StreetLayout& layout);

    const std::vector<CityBlock>& blocks() const { return blocks_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The block containing the ground point, or nullptr (on a street or outside).
    const CityBlock* At(engine::Vector2 p) const;

    // The outermost streets' centre lines: the area the streets span.
    engine::Vector2 streetsMin, streetsMax;

private:
    std::vector<CityBlock> blocks_;
    int columns_ = 0, rows_ = 0;
};

}  // namespace quirandel::content
