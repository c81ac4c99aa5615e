/*
 * Declares a ServerStore whose working state is a list of owned pqxx connections, guarded by a
 * mutex with a condition variable beside it. Ownership moves as a unique_ptr: Take hands a
 * connection out and Give accepts one back, so a connection has one holder at a time. The public
 * methods are the ServerStore overrides, so callers can hold this store through the base class.
 */
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/connection>

#include "server/ServerStore.h"

namespace quirandel::server {

// The store on a PostgreSQL server, through a small pool of connections.
class PostgresStore : public ServerStore {
public:
    // Connects `connections` times with the libpq connection string and creates the tables;
    // throws StoreError when it can't.
    explicit PostgresStore(const std::string& connectionString, int connections = 8);
    ~PostgresStore() override;

    bool CreateAccount(const std::string& name, const std::string& passwordHash, int64_t* id) override;
    std::optional<std::pair<int64_t, std::string>> FindAccount(const std::string& name) override;
    std::string AccountName(int64_t account) override;
    void AddToken(int64_t account, const std::string& tokenHash) override;
    std::optional<int64_t> AccountForToken(const std::string& tokenHash) override;
    void RevokeToken(const std::string& tokenHash) override;
    std::optional<StoredSave> GetSave(int64_t account, const std::string& name) override;
    SaveWrite PutSave(int64_t account, const std::string& name, int64_t base, const std::string& device,
                      const std::string& data) override;
    int64_t PostScore(int64_t account, const std::string& board, int64_t score) override;
    std::vector<ScoreEntry> Top(const std::string& board, int limit) override;
    std::optional<ScoreEntry> Own(const std::string& board, int64_t account) override;

private:
    // A nested class may use the private Take and Give, which other callers can't reach.
    class Lease;
    std::unique_ptr<pqxx::connection> Take();
    void Give(std::unique_ptr<pqxx::connection> c);

    std::string connectionString_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    // A mutex member also makes the store neither copyable nor movable, so the pool can't be
    // duplicated by accident.
    std::mutex mutex_;
    std::condition_variable available_;
};

}  // namespace quirandel::server
