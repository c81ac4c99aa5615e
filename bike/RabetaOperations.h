#pragma once

namespace engine {
class Operations;
}

// Registers the tail-scraping operations: breaking the tail, showing the broken-tail panel and paying
// the scrape, and for scripts, scraping the road under the motorcycle in play for some physics
// steps, leaving it, and setting the tail's life.
void RegisterRabetaOperations(engine::Operations& ops);
