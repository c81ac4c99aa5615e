/*
 * Declares a ServerStore that owns one SQLite handle and one mutex. The public overrides take the
 * mutex themselves, while the private helpers Exec and GetSaveLocked leave locking to their
 * caller.
 */
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "server/ServerStore.h"

// Declared by name only, so users of this header don't need sqlite3.h.
struct sqlite3;

namespace quirandel::server {

// The store in one SQLite file (write-ahead log, one connection shared under a lock).
class SqliteStore : public ServerStore {
public:
    // Opens or creates the file and its tables; throws StoreError when it can't.
    explicit SqliteStore(const std::string& file);
    ~SqliteStore() override;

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
    class Statement;
    void Exec(const char* sql);
    // The caller must hold mutex_. PutSave reads through this inside its transaction, where
    // calling GetSave would lock the same non-recursive mutex twice.
    std::optional<StoredSave> GetSaveLocked(int64_t account, const std::string& name);

    // Owned here and closed by the destructor. The mutex member prevents copies, so two stores
    // can't close the same handle.
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace quirandel::server
