/*
 * Keeps one process-wide factory behind a mutex; Make returns null until SetFactory has installed
 * one.
 */
#include "engine/platform/HttpTransport.h"

#include <mutex>

namespace engine {

namespace {

std::mutex& FactoryMutex() {
    static std::mutex m;
    return m;
}

HttpTransport::Factory& TheFactory() {
    static HttpTransport::Factory factory;
    return factory;
}

}  // namespace

void HttpTransport::SetFactory(Factory factory) {
    std::lock_guard lock(FactoryMutex());
    TheFactory() = std::move(factory);
}

std::unique_ptr<HttpTransport> HttpTransport::Make(const std::string& baseUrl, std::string* error) {
    Factory factory;
    {
        std::lock_guard lock(FactoryMutex());
        // Copied under the lock but called after its release, so a slow factory holds nobody up
        // and may itself call SetFactory.
        factory = TheFactory();
    }
    if (!factory) {
        if (error) *error = "no HTTP client in this program";
        return nullptr;
    }
    return factory(baseUrl, error);
}

}  // namespace engine
