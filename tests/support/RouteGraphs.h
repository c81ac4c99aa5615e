#pragma once
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "world/Point.h"

// Waypoint graphs made up for route-search tests and benchmarks: a street grid with one-way
// streets, weighted crossings and a few long links.
namespace quirandel::testing_support {

struct GraphShape {
    int nodes = 10000;
    float spacing = 40.0f;
    float jitter = 10.0f;    // 0 puts every node on whole-number grid positions (many equal costs)
    float oneWay = 0.2f;     // share of streets passable one way only
    float weighted = 0.05f;  // share of nodes with a weight
    int maxWeight = 200000;
    float longLinks = 0.01f;  // share of nodes with an extra link to a random node
};

inline std::vector<Point> GenerateGraph(const GraphShape& shape, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(shape.nodes))));
    std::vector<Point> points(static_cast<size_t>(shape.nodes));
    for (int i = 0; i < shape.nodes; ++i) {
        Point& p = points[static_cast<size_t>(i)];
        const float jx = shape.jitter * (unit(rng) * 2.0f - 1.0f),
                    jz = shape.jitter * (unit(rng) * 2.0f - 1.0f);
        p.position = {static_cast<float>(i % side) * shape.spacing + jx, 0.0f,
                      static_cast<float>(i / side) * shape.spacing + jz};
        if (unit(rng) < shape.weighted)
            p.weight =
                static_cast<int>(unit(rng) * static_cast<float>(shape.maxWeight)) - shape.maxWeight / 20;
    }
    auto link = [&](int a, int b) {
        const float r = unit(rng);
        if (r < shape.oneWay / 2) {
            points[static_cast<size_t>(a)].neighbours.push_back(b);
        } else if (r < shape.oneWay) {
            points[static_cast<size_t>(b)].neighbours.push_back(a);
        } else {
            points[static_cast<size_t>(a)].neighbours.push_back(b);
            points[static_cast<size_t>(b)].neighbours.push_back(a);
        }
    };
    for (int i = 0; i < shape.nodes; ++i) {
        if ((i % side) + 1 < side && i + 1 < shape.nodes) link(i, i + 1);
        if (i + side < shape.nodes) link(i, i + side);
        if (unit(rng) < shape.longLinks)
            points[static_cast<size_t>(i)].neighbours.push_back(
                static_cast<int>(unit(rng) * static_cast<float>(shape.nodes - 1)));
    }
    return points;
}

}  // namespace quirandel::testing_support
