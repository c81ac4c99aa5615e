#pragma once
#include <string>

// One full-screen card of the game's own advertising: a place of the city, a tip or a page.
struct HouseAdCard {
    std::string title;
    std::string body;
};
