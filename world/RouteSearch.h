#pragma once
#include <cstdint>
#include <vector>

#include "world/Ponto.h"

// The GPS's A* search: a binary heap for the open list and index sets for membership, so a search
// costs O(E log V) instead of a scan of the open and closed lists per step.
//
// It expands nodes in exactly the order of the plain-list rules (LinearRouteSearch): the lowest
// fCost first, and among equal fCosts the node that joined the open list first. The heap orders by
// (fCost, joining order); a node whose cost improves while open is pushed again with its original
// joining order, and the stale entry is skipped when it surfaces.
class RouteSearch {
public:
    // The route from `inicio` to `destino` over `nodes` (start first, destination last), or empty
    // when no directed path exists. Both must be nodes of `nodes` (their `indice` set). Writes
    // gCost, hCost and origem of every node it reaches.
    std::vector<Ponto*> FindRoute(std::vector<Ponto>& nodes, Ponto& inicio, Ponto& destino);

    // The path that ends at `destino`, following `origem` back to the start, in travel order.
    static std::vector<Ponto*> RetornarCaminho(Ponto& destino, size_t maxLength);

private:
    struct Entry {
        int64_t f;
        uint32_t order;  // when the node joined the open list
        int node;
    };
    static bool After(const Entry& a, const Entry& b) { return a.f != b.f ? a.f > b.f : a.order > b.order; }
    // Brings a node into this search: costs reset as the search's first step resets every node.
    void Touch(Ponto& p);

    enum : uint8_t { kNone, kOpen, kClosed };
    std::vector<Entry> heap_;
    std::vector<uint32_t> visit_;  // the search that last touched each node
    std::vector<uint32_t> order_;
    std::vector<uint8_t> state_;
    uint32_t search_ = 0;
};
