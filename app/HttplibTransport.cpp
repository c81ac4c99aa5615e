/*
 * Carries the engine's HTTP requests over cpp-httplib. Register installs Make as the transport
 * factory; Make checks the address and hands back a Client, whose Send turns a Request into a
 * Response. A request that gets no answer comes back with status 0 and an error text, while an
 * HTTP error status such as 404 is passed on as an ordinary answer with its body.
 */
#include "app/HttplibTransport.h"

#include <httplib.h>

namespace quirandel::app {

namespace {

class Client : public engine::HttpTransport {
public:
    explicit Client(const std::string& baseUrl) : http_(baseUrl) {
        // The arguments are seconds and microseconds.
        http_.set_connection_timeout(5, 0);
        http_.set_read_timeout(15, 0);
        http_.set_write_timeout(15, 0);
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
    }
    bool valid() const { return http_.is_valid(); }

    Response Send(const Request& request) override {
        Response r = SendOnce(request);
        // A kept-alive connection the server has meanwhile closed fails at once; one new
        // connection settles it. (A repeated save is stale at worst and goes to the conflict step.)
        if (r.status == 0 && (r.error == "Read" || r.error == "Write")) r = SendOnce(request);
        return r;
    }

private:
    Response SendOnce(const Request& request) {
        httplib::Headers headers;
        if (!request.bearer.empty()) headers.emplace("Authorization", "Bearer " + request.bearer);
        if (request.method == "GET") return Answer(http_.Get(request.path.c_str(), headers));
        if (request.method == "POST")
            return Answer(http_.Post(request.path.c_str(), headers, request.body, "application/json"));
        if (request.method == "PUT")
            return Answer(http_.Put(request.path.c_str(), headers, request.body, "application/json"));
        // Nothing is sent here, and this text is neither "Read" nor "Write", so Send does not try
        // again.
        return Response{0, {}, "unsupported method " + request.method};
    }

    static Response Answer(const httplib::Result& result) {
        // No result means no HTTP answer at all; Send looks at this status and text.
        if (!result) return Response{0, {}, httplib::to_string(result.error())};
        return Response{result->status, result->body, {}};
    }

    httplib::Client http_;
};

}  // namespace

std::unique_ptr<engine::HttpTransport> HttplibTransport::Make(const std::string& baseUrl,
                                                              std::string* error) {
    // Matched at position 0 and in lower case, so "example.com:80" is refused before a client is
    // built. `error` may be null.
    if (baseUrl.rfind("http://", 0) != 0 && baseUrl.rfind("https://", 0) != 0) {
        if (error) *error = "a server address starts with http:// or https://: " + baseUrl;
        return nullptr;
    }
    auto client = std::make_unique<Client>(baseUrl);
    if (!client->valid()) {
        if (error) *error = "not a usable server address: " + baseUrl;
        return nullptr;
    }
    return client;
}

void HttplibTransport::Register() { engine::HttpTransport::SetFactory(&HttplibTransport::Make); }

}  // namespace quirandel::app
