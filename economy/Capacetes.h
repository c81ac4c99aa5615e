#pragma once
#include <string>

// One helmet of the clothing store.
struct Capacetes {
    std::string nome;       // display name, unique among the helmets
    bool comprado = false;  // owned
};
