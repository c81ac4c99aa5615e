#pragma once
#include <vector>

#include "economy/Capacetes.h"
#include "economy/Roupas.h"
#include "engine/scene/Component.h"

// The clothing store's catalogues, in catalogue order (the order of the saved owned flags). The
// store's screens and purchases build on these lists.
class LojaDeRoupa : public engine::SingleInstance<LojaDeRoupa> {
public:
    std::vector<Roupas> camisas;
    std::vector<Roupas> shorts;
    std::vector<Roupas> sapatos;
    std::vector<Capacetes> capacetes;
};
