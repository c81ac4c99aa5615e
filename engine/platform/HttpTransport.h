#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// A plain blocking HTTP exchange for the services the game talks to. The front end registers the
// real client; callers run it off the main thread.
class HttpTransport {
public:
    struct Request {
        std::string method;  // "GET", "POST", "PUT"
        std::string path;    // "/api/..." with any query
        std::string body;    // JSON text, or empty
        std::string bearer;  // the sign-in token, or empty
    };
    struct Response {
        int status = 0;  // 0: no answer (the error says why)
        std::string body;
        std::string error;
    };

    virtual ~HttpTransport() = default;
    virtual Response Send(const Request& request) = 0;

    // A client for the server at `baseUrl` ("http://host:port" or "https://host"); null when no
    // client was registered or the address can't be used (then `error` says why).
    using Factory =
        std::function<std::unique_ptr<HttpTransport>(const std::string& baseUrl, std::string* error)>;
    static void SetFactory(Factory factory);
    static std::unique_ptr<HttpTransport> Make(const std::string& baseUrl, std::string* error);
};

}  // namespace engine
