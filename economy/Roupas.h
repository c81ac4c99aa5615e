#pragma once
#include <string>

// One item of the clothing store's shirts, shorts or shoes.
struct Roupas {
    std::string nome;       // display name, unique within its category
    bool comprado = false;  // owned
};
