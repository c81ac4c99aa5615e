#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quirandel::server {

// One stored saved game: its text and the version that names it (1 for the first write).
struct StoredSave {
    int64_t version = 0;
    std::string device;
    std::string data;
};

// The result of a write that names the version it replaces.
struct SaveWrite {
    bool written = false;  // false: the stored version was not `base` (a stale write)
    int64_t version = 0;   // the new version when written
    StoredSave current;    // the stored save when the write was stale (version 0: none)
};

struct ScoreEntry {
    int64_t rank = 0;
    std::string name;
    int64_t score = 0;
};

// Where the service keeps accounts, tokens, saves and scores. Every value a client sends reaches
// SQL only as a bound parameter. Methods are safe to call from many request threads at once and
// throw StoreError when the database fails.
class ServerStore {
public:
    virtual ~ServerStore() = default;

    // False when the name is taken.
    virtual bool CreateAccount(const std::string& name, const std::string& passwordHash, int64_t* id) = 0;
    // The account's id and password hash.
    virtual std::optional<std::pair<int64_t, std::string>> FindAccount(const std::string& name) = 0;
    virtual std::string AccountName(int64_t account) = 0;

    virtual void AddToken(int64_t account, const std::string& tokenHash) = 0;
    virtual std::optional<int64_t> AccountForToken(const std::string& tokenHash) = 0;
    virtual void RevokeToken(const std::string& tokenHash) = 0;

    virtual std::optional<StoredSave> GetSave(int64_t account, const std::string& name) = 0;
    // Writes when the stored version is `base` (0: there is none yet), as one transaction.
    virtual SaveWrite PutSave(int64_t account, const std::string& name, int64_t base,
                              const std::string& device, const std::string& data) = 0;

    // Keeps the best score of the account on the board; returns the kept best.
    virtual int64_t PostScore(int64_t account, const std::string& board, int64_t score) = 0;
    // The best scores, highest first (ties: earliest first).
    virtual std::vector<ScoreEntry> Top(const std::string& board, int limit) = 0;
    virtual std::optional<ScoreEntry> Own(const std::string& board, int64_t account) = 0;
};

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace quirandel::server
