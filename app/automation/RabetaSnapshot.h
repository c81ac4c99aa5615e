#pragma once
#include <nlohmann/json.hpp>

namespace quirandel::app {

// Tail scraping as a script sees it: the tail's life and the worn tail of the motorcycle in play,
// whether it is the broken one, the scrape's unpaid earnings and the two panels. Null without a
// motorcycle with parts.
nlohmann::json RabetaSnapshot();

}  // namespace quirandel::app
