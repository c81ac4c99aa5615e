#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "world/RouteCost.h"

// Run-time search node of the GPS, one per stored Point.
struct Ponto {
    Ponto* origem = nullptr;       // the node this one was reached from in the last search
    std::vector<Ponto*> Destinos;  // outgoing neighbours, in the stored order
    engine::Vector3 posicao;       // graph coordinates
    int peso = 0;                  // the waypoint's weight: orders the search, never adds to gCost
    int64_t gCost = 0;             // best cost found so far from the start
    int64_t hCost = 0;             // estimate from here to the destination
    int indice = -1;               // index in GPS::pontos; -1 for the empty node of an empty graph

    int64_t fCost() const { return RouteCost::Add(RouteCost::Add(gCost, hCost), peso); }
};
