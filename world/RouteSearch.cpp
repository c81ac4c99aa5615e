#include "world/RouteSearch.h"

#include <algorithm>

void RouteSearch::UseGraph(const std::vector<Ponto>& nodes) {
    const Ponto* base = nodes.data();
    const size_t n = nodes.size();
    graph_ = base;
    graphSize_ = n;
    nodes_.resize(n);
    first_.assign(n + 1, 0);
    neighbours_.clear();
    for (size_t i = 0; i < n; ++i) {
        const Ponto& p = nodes[i];
        nodes_[i] = {p.posicao, p.peso, RouteCost::kMax, 0, -1};
        for (const Ponto* q : p.Destinos)
            if (q >= base && q < base + n) neighbours_.push_back(static_cast<int32_t>(q - base));
        first_[i + 1] = static_cast<uint32_t>(neighbours_.size());
    }
    order_.assign(n, 0);
    search_ = 0;
}

void RouteSearch::StartSearch() {
    search_ += 2;
    if (search_ == 0) {  // the counter wrapped: forget every old stamp
        for (Node& s : nodes_) s.stamp = 0;
        search_ = 2;
    }
    heap_.clear();
    hasBest_ = false;
    joined_ = 0;
}

void RouteSearch::Offer(Entry e) {
    if (!hasBest_) {
        best_ = e;
        hasBest_ = true;
    } else if (Before(e, best_)) {
        Push(best_);
        best_ = e;
    } else {
        Push(e);
    }
}

RouteSearch::Entry RouteSearch::Next() {
    if (hasBest_ && (heap_.empty() || Before(best_, heap_.front()))) {
        hasBest_ = false;
        return best_;
    }
    return Pop();
}

void RouteSearch::Push(Entry e) {
    heap_.push_back(e);
    Entry* heap = heap_.data();
    size_t i = heap_.size() - 1;
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!Before(e, heap[parent])) break;
        heap[i] = heap[parent];
        i = parent;
    }
    heap[i] = e;
}

// Moves the hole left by the top down to a leaf along the smaller children, then lets the last
// entry rise from there: the descent's length is known in advance and the choice of child is made
// without a branch, so only the short rise has a branch that depends on the keys.
RouteSearch::Entry RouteSearch::Pop() {
    Entry* heap = heap_.data();
    const Entry top = heap[0];
    const size_t n = heap_.size() - 1;  // the heap's size once the last entry has taken its place
    const Entry last = heap[n];
    size_t i = 0;
    for (size_t child = 1; child < n; child = 2 * i + 1) {
        child += static_cast<size_t>((child + 1 < n) & Before(heap[child + 1], heap[child]));
        heap[i] = heap[child];
        i = child;
    }
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!Before(last, heap[parent])) break;
        heap[i] = heap[parent];
        i = parent;
    }
    heap[i] = last;
    heap_.pop_back();
    return top;
}

std::vector<Ponto*> RouteSearch::FindRoute(std::vector<Ponto>& nodes, Ponto& inicio, Ponto& destino) {
    if (nodes.data() != graph_ || nodes.size() != graphSize_) UseGraph(nodes);
    const ptrdiff_t n = static_cast<ptrdiff_t>(nodes.size());
    const ptrdiff_t a = &inicio - nodes.data(), b = &destino - nodes.data();
    if (a < 0 || a >= n || b < 0 || b >= n) return {};
    const auto from = static_cast<int32_t>(a), to = static_cast<int32_t>(b);
    StartSearch();

    // Local views, so the loop does not reload them after every write.
    Node* graph = nodes_.data();
    const uint32_t* first = first_.data();
    const int32_t* neighbours = neighbours_.data();
    uint32_t* order = order_.data();
    const uint32_t open = search_, closed = search_ + 1;
    const engine::Vector3 target = graph[to].posicao;

    Node& s = graph[from];
    s.g = 0;
    s.stamp = open;
    s.parent = -1;
    order[from] = joined_++;
    Offer({RouteCost::Add(RouteCost::SquaredDistance(s.posicao, target), s.peso), 0, from});

    while (hasBest_ || !heap_.empty()) {
        const Entry top = Next();
        Node& current = graph[top.node()];
        if (current.stamp == closed) continue;  // an older entry of a node already expanded
        if (top.node() == to) return Route(nodes, top.node());
        current.stamp = closed;
        const int64_t g0 = current.g;
        const engine::Vector3 here = current.posicao;
        for (const int32_t *k = neighbours + first[top.node()], *end = neighbours + first[top.node() + 1];
             k < end; ++k) {
            const int32_t ni = *k;
            Node& next = graph[ni];
            const uint32_t stamp = next.stamp;
            if (stamp == closed) continue;
            const int64_t known = stamp == open ? next.g : RouteCost::kMax;  // unreached in this search
            const int64_t g = RouteCost::Add(g0, RouteCost::SquaredDistance(here, next.posicao));
            if (g >= known) continue;
            if (known == RouteCost::kMax) order[ni] = joined_++;
            next.stamp = open;
            next.g = g;
            next.parent = top.node();
            const int64_t h = RouteCost::SquaredDistance(next.posicao, target);
            Offer({RouteCost::Add(RouteCost::Add(g, h), next.peso), order[ni], ni});
        }
    }
    return {};
}

// The route by the parents of this search; its nodes get the search's costs and links.
std::vector<Ponto*> RouteSearch::Route(std::vector<Ponto>& nodes, int32_t destino) const {
    const engine::Vector3 target = nodes_[static_cast<size_t>(destino)].posicao;
    size_t length = 0;
    for (int32_t i = destino; i >= 0; i = nodes_[static_cast<size_t>(i)].parent) ++length;
    std::vector<Ponto*> path(length);
    for (int32_t i = destino; i >= 0;) {
        const Node& s = nodes_[static_cast<size_t>(i)];
        Ponto& p = nodes[static_cast<size_t>(i)];
        p.gCost = s.g;
        p.hCost = RouteCost::SquaredDistance(s.posicao, target);
        p.origem = s.parent < 0 ? nullptr : &nodes[static_cast<size_t>(s.parent)];
        path[--length] = &p;
        i = s.parent;
    }
    return path;
}

std::vector<Ponto*> RouteSearch::RetornarCaminho(Ponto& destino, size_t maxLength) {
    std::vector<Ponto*> path{&destino};
    // The origem links of one search form a tree; the bound only guards against a corrupted one.
    for (Ponto* p = destino.origem; p && path.size() <= maxLength; p = p->origem) path.push_back(p);
    std::reverse(path.begin(), path.end());
    return path;
}
