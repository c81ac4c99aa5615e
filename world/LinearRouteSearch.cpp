/*
 * Runs A* over two plain vectors: MenorFCost picks a node from listaAberta, FindRoute moves it to
 * listaFechada and relaxes its links, until the destination is picked or nothing is open. The path
 * itself comes from RouteSearch::RetornarCaminho, so both searches share the walk back along
 * origem.
 */
#include "world/LinearRouteSearch.h"

#include <algorithm>

#include "world/RouteSearch.h"

namespace {

bool Contains(const std::vector<Ponto*>& list, const Ponto* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

}  // namespace

Ponto* LinearRouteSearch::MenorFCost(const std::vector<Ponto*>& lista) {
    if (lista.empty()) return nullptr;
    Ponto* best = lista.front();
    for (Ponto* p : lista)
        if (p->fCost() < best->fCost()) best = p;
    return best;
}

std::vector<Ponto*> LinearRouteSearch::FindRoute(std::vector<Ponto>& nodes, Ponto& inicio, Ponto& destino) {
    listaAberta.clear();
    listaFechada.clear();
    listaAberta.push_back(&inicio);
    // This reset must come before the start gets its zero cost, because inicio is itself one of
    // the nodes.
    for (Ponto& p : nodes) {
        p.gCost = RouteCost::kMax;
        p.origem = nullptr;
    }
    inicio.gCost = 0;
    inicio.origem = nullptr;
    inicio.hCost = RouteCost::SquaredDistance(inicio.posicao, destino.posicao);

    while (!listaAberta.empty()) {
        Ponto* current = MenorFCost(listaAberta);
        if (current == &destino) return RouteSearch::RetornarCaminho(destino, nodes.size());
        listaAberta.erase(std::find(listaAberta.begin(), listaAberta.end(), current));
        listaFechada.push_back(current);
        for (Ponto* n : current->Destinos) {
            if (Contains(listaFechada, n)) continue;
            const int64_t g =
                RouteCost::Add(current->gCost, RouteCost::SquaredDistance(current->posicao, n->posicao));
            // On equal cost the earlier origem stays. A sum saturated at kMax never passes either,
            // so such a link is never taken.
            if (g >= n->gCost) continue;
            n->origem = current;
            n->gCost = g;
            n->hCost = RouteCost::SquaredDistance(n->posicao, destino.posicao);
            if (!Contains(listaAberta, n)) listaAberta.push_back(n);
        }
    }
    return {};
}
