#pragma once
#include <vector>

#include "world/Ponto.h"

// The route search by plain lists, step by step as the GPS's rules state them: the open list is
// scanned for the lowest fCost (ties keep the node that joined first), and membership of both
// lists is a linear search. Too slow for large graphs; kept as the reference that RouteSearch
// must match route for route.
class LinearRouteSearch {
public:
    std::vector<Ponto*> listaAberta;
    std::vector<Ponto*> listaFechada;

    // Same contract as RouteSearch::FindRoute.
    std::vector<Ponto*> FindRoute(std::vector<Ponto>& nodes, Ponto& inicio, Ponto& destino);

    // The first node of `lista`, replaced by any later one whose fCost is strictly smaller; null
    // for an empty list.
    static Ponto* MenorFCost(const std::vector<Ponto*>& lista);
};
