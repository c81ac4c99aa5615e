#pragma once
#include <memory>
#include <string>

#include "engine/platform/HttpTransport.h"
#include "save/CloudService.h"

namespace Save {

// The cloud on a quirandel-server: the saved game and the scores of the account whose token
// the game keeps. The token travels only in the Authorization header and is never logged.
class ServerService : public CloudService {
public:
    ServerService(std::unique_ptr<engine::HttpTransport> http, std::string url, std::string token,
                  std::string device);

    bool SignIn(std::string* error) override;
    Opened Open(const std::string& name) override;
    Committed Commit(const std::string& name, int64_t base, const std::string& data) override;
    Committed Settle(const std::string& name, const CloudVersion& head, const CloudVersion& chosen) override;
    bool PostScore(const std::string& board, int64_t score, std::string* error) override;
    LeaderboardPage Scores(const std::string& board, int limit) override;
    std::string Describe() const override;

    // The server's answer for an account: its token, or the error in `error`.
    static std::string SignUpOrLogIn(engine::HttpTransport& http, bool signUp, const std::string& name,
                                     const std::string& password, std::string* error);
    // Revokes `token` on the server.
    static bool LogOut(engine::HttpTransport& http, const std::string& token, std::string* error);

private:
    engine::HttpTransport::Response Send(const std::string& method, const std::string& path,
                                         const std::string& body = {});

    std::unique_ptr<engine::HttpTransport> http_;
    std::string url_;
    std::string token_;
    std::string device_;
};

}  // namespace Save
