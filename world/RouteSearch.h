#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "world/Ponto.h"

// The GPS's A* search: a binary heap for the open list and per-node marks for membership, so a search
// costs O(E log V) instead of a scan of the open and closed lists per step.
//
// It expands nodes in exactly the order of the plain-list rules (LinearRouteSearch): the lowest
// fCost first, and among equal fCosts the node that joined the open list first. The heap orders by
// (fCost, joining order); a node whose cost improves while open is pushed again with its original
// joining order. Its newest entry always has the smallest key of its entries, so the first of them to
// surface is the one that counts, and the rest surface after the node is closed and are skipped.
//
// The search works on its own compact copy of the graph (one small record per node holding its
// position, weight and search state, and the neighbour indices in one array), taken on the first
// search over a node array. A node's state counts only when stamped with the current search, so
// nothing is cleared between searches and a search touches only the nodes it reaches.
class RouteSearch {
public:
    // The route from `inicio` to `destino` over `nodes` (start first, destination last), or empty
    // when no directed path exists or either node is not one of `nodes`. Writes gCost, hCost and
    // origem of the route's nodes.
    std::vector<Ponto*> FindRoute(std::vector<Ponto>& nodes, Ponto& inicio, Ponto& destino);

    // Takes the shape of `nodes` for the searches that follow. FindRoute takes it by itself when the
    // array it is given has another address or size than the last one; a graph rebuilt or changed
    // in place (positions, weights or neighbours), or a new array where a freed one was, must be
    // given here again. Neighbours that are not nodes of the array are left out.
    void UseGraph(const std::vector<Ponto>& nodes);

    // The path that ends at `destino`, following `origem` back to the start, in travel order.
    static std::vector<Ponto*> RetornarCaminho(Ponto& destino, size_t maxLength);

private:
    // An open entry: fCost, joining order and node packed into one unsigned number whose order is
    // the order of expansion (fCost first, then joining order), so comparing two is one comparison.
    __extension__ typedef unsigned __int128 Key;
    struct Entry {
        Key key;
        Entry() = default;
        Entry(int64_t f, uint32_t order, int32_t node)
            : key(static_cast<Key>(static_cast<uint64_t>(f) ^ (uint64_t{1} << 63)) << 64 |
                  static_cast<Key>(order) << 32 | static_cast<uint32_t>(node)) {}
        int32_t node() const { return static_cast<int32_t>(static_cast<uint32_t>(key)); }
    };
    static bool Before(const Entry& a, const Entry& b) { return a.key < b.key; }
    // The open entries are the heap and, beside it, the best entry offered since the last step: a
    // search walking towards its destination mostly expands a neighbour of the node just expanded,
    // which then never enters the heap.
    void Offer(Entry e);
    Entry Next();
    void Push(Entry e);
    Entry Pop();

    // One node: its place in the graph and its state in the search stamped `stamp`. The stamp is
    // the search's (even) number once the node has joined the open list and one more once it is
    // closed; any other stamp means the current search has not reached it, whatever g says.
    struct Node {
        engine::Vector3 posicao;
        int peso;
        int64_t g;
        uint32_t stamp;
        int32_t parent;  // -1 at the start node
    };
    void StartSearch();
    std::vector<Ponto*> Route(std::vector<Ponto>& nodes, int32_t destino) const;

    const Ponto* graph_ = nullptr;
    size_t graphSize_ = 0;
    std::vector<Node> nodes_;
    std::vector<uint32_t> first_;  // node i's neighbours are neighbours_[first_[i] .. first_[i + 1])
    std::vector<int32_t> neighbours_;
    std::vector<uint32_t> order_;  // when each node joined the open list, in the current search

    std::vector<Entry> heap_;
    Entry best_{};
    bool hasBest_ = false;
    uint32_t search_ = 0;
    uint32_t joined_ = 0;
};
