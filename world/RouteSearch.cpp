/*
 * Runs A* with a binary heap and per-node arrays indexed by indice. Nodes are reset lazily: Touch
 * prepares a node when a search first meets it, so nodes never reached keep the costs and links of
 * an earlier search. The arrays persist between calls, which makes one RouteSearch object unfit
 * for two searches at once.
 */
#include "world/RouteSearch.h"

#include <algorithm>

void RouteSearch::Touch(Ponto& p) {
    const size_t i = static_cast<size_t>(p.indice);
    // A matching stamp means the node already belongs to this search, and resetting it again would
    // lose its cost and state.
    if (visit_[i] == search_) return;
    visit_[i] = search_;
    state_[i] = kNone;
    p.gCost = RouteCost::kMax;
    p.origem = nullptr;
}

std::vector<Ponto*> RouteSearch::FindRoute(std::vector<Ponto>& nodes, Ponto& inicio, Ponto& destino) {
    if (visit_.size() != nodes.size()) {
        visit_.assign(nodes.size(), 0);
        order_.assign(nodes.size(), 0);
        state_.assign(nodes.size(), kNone);
        search_ = 0;
    }
    // Stamp 0 is reserved for nodes no search has touched, so numbering restarts at 1.
    if (++search_ == 0) {  // the counter wrapped: forget every old mark
        std::fill(visit_.begin(), visit_.end(), 0);
        search_ = 1;
    }
    heap_.clear();
    uint32_t joined = 0;

    Touch(inicio);
    inicio.gCost = 0;
    inicio.hCost = RouteCost::SquaredDistance(inicio.posicao, destino.posicao);
    state_[static_cast<size_t>(inicio.indice)] = kOpen;
    order_[static_cast<size_t>(inicio.indice)] = joined++;
    heap_.push_back({inicio.fCost(), 0, inicio.indice});

    while (!heap_.empty()) {
        // After reports the later entry as smaller, which turns the standard max-heap into one
        // that yields the lowest fCost first.
        std::pop_heap(heap_.begin(), heap_.end(), After);
        const Entry top = heap_.back();
        heap_.pop_back();
        Ponto& current = nodes[static_cast<size_t>(top.node)];
        const size_t ci = static_cast<size_t>(top.node);
        if (state_[ci] != kOpen || top.f != current.fCost()) continue;  // stale entry
        if (&current == &destino) return RetornarCaminho(destino, nodes.size());
        state_[ci] = kClosed;
        for (Ponto* n : current.Destinos) {
            Touch(*n);
            const size_t ni = static_cast<size_t>(n->indice);
            if (state_[ni] == kClosed) continue;
            // Each link costs its squared length, so two hops of 10 cost 200 while a single hop of
            // 20 costs 400.
            const int64_t g =
                RouteCost::Add(current.gCost, RouteCost::SquaredDistance(current.posicao, n->posicao));
            if (g >= n->gCost) continue;
            n->origem = &current;
            n->gCost = g;
            n->hCost = RouteCost::SquaredDistance(n->posicao, destino.posicao);
            if (state_[ni] != kOpen) {
                state_[ni] = kOpen;
                order_[ni] = joined++;
            }
            // If a node that joined as number 3 drops from fCost 500 to 400, the heap holds both
            // {400, 3} and {500, 3}; the second is skipped when popped.
            heap_.push_back({n->fCost(), order_[ni], n->indice});
            std::push_heap(heap_.begin(), heap_.end(), After);
        }
    }
    return {};
}

std::vector<Ponto*> RouteSearch::RetornarCaminho(Ponto& destino, size_t maxLength) {
    std::vector<Ponto*> path{&destino};
    // The origem links of one search form a tree; the bound only guards against a corrupted one.
    for (Ponto* p = destino.origem; p && path.size() <= maxLength; p = p->origem) path.push_back(p);
    std::reverse(path.begin(), path.end());
    return path;
}
