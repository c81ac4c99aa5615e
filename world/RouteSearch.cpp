#include "world/RouteSearch.h"

#include <algorithm>

namespace {

constexpr uint32_t kNotJoined = UINT32_MAX;

}  // namespace

void RouteSearch::UseGraph(const std::vector<Ponto>& nodes) {
    const Ponto* base = nodes.data();
    const size_t n = nodes.size();
    graph_ = base;
    graphSize_ = n;
    nodes_.resize(n);
    first_.assign(n + 1, 0);
    edges_.clear();
    for (size_t i = 0; i < n; ++i) {
        const Ponto& p = nodes[i];
        nodes_[i] = {p.posicao, p.peso};
        for (const Ponto* q : p.Destinos) {
            if (q < base || q >= base + n) continue;
            edges_.push_back({RouteCost::SquaredDistance(p.posicao, q->posicao), static_cast<int32_t>(q - base)});
        }
        first_[i + 1] = static_cast<uint32_t>(edges_.size());
    }
    state_.assign(n, NodeState{});
    search_ = 0;
}

void RouteSearch::StartSearch() {
    if (++search_ == 0) {  // the counter wrapped: forget every old stamp
        for (NodeState& s : state_) s.stamp = 0;
        search_ = 1;
    }
    heap_.clear();
    joined_.clear();
    hasBest_ = false;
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
    size_t i = heap_.size() - 1;
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!Before(e, heap_[parent])) break;
        heap_[i] = heap_[parent];
        i = parent;
    }
    heap_[i] = e;
}

RouteSearch::Entry RouteSearch::Pop() {
    const Entry top = heap_.front();
    const Entry last = heap_.back();
    heap_.pop_back();
    const size_t n = heap_.size();
    if (n == 0) return top;
    size_t i = 0;
    for (size_t child = 1; child < n; child = 2 * i + 1) {
        if (child + 1 < n && Before(heap_[child + 1], heap_[child])) ++child;
        if (!Before(heap_[child], last)) break;
        heap_[i] = heap_[child];
        i = child;
    }
    heap_[i] = last;
    return top;
}

std::vector<Ponto*> RouteSearch::FindRoute(std::vector<Ponto>& nodes, Ponto& inicio, Ponto& destino) {
    if (nodes.data() != graph_ || nodes.size() != graphSize_) UseGraph(nodes);
    const ptrdiff_t n = static_cast<ptrdiff_t>(nodes.size());
    const ptrdiff_t from = &inicio - nodes.data(), to = &destino - nodes.data();
    if (from < 0 || from >= n || to < 0 || to >= n) return {};
    StartSearch();

    // Local views of the graph and the state, so the loop does not reload them after every write.
    const Node* graph = nodes_.data();
    const uint32_t* first = first_.data();
    const Edge* edges = edges_.data();
    NodeState* state = state_.data();
    const uint32_t search = search_;
    const engine::Vector3 target = graph[to].posicao;

    NodeState& s = state[from];
    s = {0, RouteCost::SquaredDistance(graph[from].posicao, target), search, -1, 0, 0};
    joined_.push_back(static_cast<int32_t>(from));
    Offer({RouteCost::Add(s.h, graph[from].peso), 0, static_cast<int32_t>(from)});

    while (hasBest_ || !heap_.empty()) {
        const Entry top = Next();
        NodeState& current = state[top.node];
        if (current.closed) continue;  // an older entry of a node already expanded
        if (top.node == to) {
            WriteBack(nodes);
            return Route(nodes, top.node);
        }
        current.closed = 1;
        const int64_t g0 = current.g;
        for (const Edge *e = edges + first[top.node], *end = edges + first[top.node + 1]; e < end; ++e) {
            const int32_t ni = e->to;
            NodeState& next = state[ni];
            if (next.stamp != search) {
                next = {RouteCost::kMax, RouteCost::SquaredDistance(graph[ni].posicao, target), search, -1,
                        kNotJoined, 0};
            } else if (next.closed) {
                continue;
            }
            const int64_t g = RouteCost::Add(g0, e->cost);
            if (g >= next.g) continue;
            next.g = g;
            next.parent = top.node;
            if (next.order == kNotJoined) {
                next.order = static_cast<uint32_t>(joined_.size());
                joined_.push_back(ni);
            }
            Offer({RouteCost::Add(RouteCost::Add(g, next.h), graph[ni].peso), next.order, ni});
        }
    }
    WriteBack(nodes);
    return {};
}

void RouteSearch::WriteBack(std::vector<Ponto>& nodes) const {
    for (const int32_t i : joined_) {
        const NodeState& s = state_[static_cast<size_t>(i)];
        Ponto& p = nodes[static_cast<size_t>(i)];
        p.gCost = s.g;
        p.hCost = s.h;
        p.origem = s.parent < 0 ? nullptr : &nodes[static_cast<size_t>(s.parent)];
    }
}

std::vector<Ponto*> RouteSearch::Route(std::vector<Ponto>& nodes, int32_t destino) const {
    size_t length = 0;
    for (int32_t i = destino; i >= 0; i = state_[static_cast<size_t>(i)].parent) ++length;
    std::vector<Ponto*> path(length);
    for (int32_t i = destino; i >= 0; i = state_[static_cast<size_t>(i)].parent)
        path[--length] = &nodes[static_cast<size_t>(i)];
    return path;
}

std::vector<Ponto*> RouteSearch::RetornarCaminho(Ponto& destino, size_t maxLength) {
    std::vector<Ponto*> path{&destino};
    // The origem links of one search form a tree; the bound only guards against a corrupted one.
    for (Ponto* p = destino.origem; p && path.size() <= maxLength; p = p->origem) path.push_back(p);
    std::reverse(path.begin(), path.end());
    return path;
}
