#pragma once
#include <memory>
#include <string>

#include "engine/platform/HttpTransport.h"

namespace quirandel::app {

// The game's HTTP client (cpp-httplib), for http:// and https:// server addresses.
class HttplibTransport {
public:
    static std::unique_ptr<engine::HttpTransport> Make(const std::string& baseUrl, std::string* error);
    // Makes it the client every part of the program uses.
    static void Register();
};

}  // namespace quirandel::app
