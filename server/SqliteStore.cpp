/*
 * Keeps accounts, tokens, saves and scores in SQLite through a single connection. Each public
 * operation takes the mutex, prepares a Statement, binds its values, steps it and copies the
 * columns out before the statement is finalized. Writing a save also needs a transaction, because
 * it compares the stored version before it replaces the row. SQLite failures become StoreError,
 * except a constraint violation while creating an account, which is an ordinary false.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>

namespace quirandel::server {

namespace {

// Runs at every start, so each statement must do nothing when its object exists. The primary keys
// of saves and scores are also the conflict targets of the upserts below, and the index follows
// the order in which Top reads a board.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tokens (
    token_hash TEXT PRIMARY KEY,
    account INTEGER NOT NULL REFERENCES accounts(id));
CREATE TABLE IF NOT EXISTS saves (
    account INTEGER NOT NULL REFERENCES accounts(id),
    name TEXT NOT NULL,
    version INTEGER NOT NULL,
    device TEXT NOT NULL,
    data TEXT NOT NULL,
    PRIMARY KEY (account, name));
CREATE TABLE IF NOT EXISTS scores (
    account INTEGER NOT NULL REFERENCES accounts(id),
    board TEXT NOT NULL,
    score INTEGER NOT NULL,
    updated INTEGER NOT NULL,
    PRIMARY KEY (account, board));
CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score DESC, updated);
)sql";

// Uses the wall clock because the times are stored and compared across restarts, where a steady
// clock's values would mean nothing.
int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// One prepared statement; values are only ever bound, never spliced into the text.
class SqliteStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // When preparing fails SQLite leaves stmt_ null, so nothing leaks although the destructor
        // won't run for a constructor that throws.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    // Parameters count from 1, while the columns read by Int and Text count from 0.
    Statement& Bind(int i, int64_t v) {
        Check(sqlite3_bind_int64(stmt_, i, v));
        return *this;
    }
    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the string may go away before Step.
        Check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while there is a row.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    // False on a constraint violation instead of throwing.
    bool TryRun() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        // The low byte holds the primary code, so extended codes match too: a unique violation is
        // 2067 = 8 * 256 + 19, and 19 is SQLITE_CONSTRAINT.
        if ((rc & 0xff) == SQLITE_CONSTRAINT) return false;
        throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string Text(int col) {
        // Fetch the text before its byte count, since the fetch may convert the value and change
        // its length. A NULL column gives an empty string.
        const unsigned char* t = sqlite3_column_text(stmt_, col);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, col))
                 : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

SqliteStore::SqliteStore(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // Copy the message before closing, because it belongs to the handle. A failed open usually
        // still returns a handle that must be closed.
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + file + ": " + why);
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    // The destructor doesn't run when the constructor throws, so the handle has to be closed here.
    try {
        // Foreign key checks are a setting of the connection, not of the file, so they must be
        // switched on at each open.
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        Exec(kSchema);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

void SqliteStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError("sqlite: " + why);
    }
}

bool SqliteStore::CreateAccount(const std::string& name, const std::string& passwordHash, int64_t* id) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT INTO accounts (name, password_hash, created) VALUES (?1, ?2, ?3)");
    s.Bind(1, name).Bind(2, passwordHash).Bind(3, NowMicros());
    if (!s.TryRun()) return false;
    // The row id belongs to the connection's latest insert; holding the lock keeps another
    // thread's insert from coming in between.
    if (id) *id = sqlite3_last_insert_rowid(db_);
    return true;
}

std::optional<std::pair<int64_t, std::string>> SqliteStore::FindAccount(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT id, password_hash FROM accounts WHERE name = ?1");
    s.Bind(1, name);
    if (!s.Step()) return std::nullopt;
    return std::make_pair(s.Int(0), s.Text(1));
}

std::string SqliteStore::AccountName(int64_t account) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT name FROM accounts WHERE id = ?1");
    s.Bind(1, account);
    return s.Step() ? s.Text(0) : std::string();
}

void SqliteStore::AddToken(int64_t account, const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT INTO tokens (token_hash, account) VALUES (?1, ?2)");
    s.Bind(1, tokenHash).Bind(2, account);
    // A duplicate hash or an unknown account breaks a constraint and throws here, unlike the
    // TryRun in CreateAccount.
    s.Step();
}

std::optional<int64_t> SqliteStore::AccountForToken(const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT account FROM tokens WHERE token_hash = ?1");
    s.Bind(1, tokenHash);
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

void SqliteStore::RevokeToken(const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "DELETE FROM tokens WHERE token_hash = ?1");
    s.Bind(1, tokenHash);
    // Deleting a token that isn't there matches no row and is no error.
    s.Step();
}

std::optional<StoredSave> SqliteStore::GetSaveLocked(int64_t account, const std::string& name) {
    Statement s(db_, "SELECT version, device, data FROM saves WHERE account = ?1 AND name = ?2");
    s.Bind(1, account).Bind(2, name);
    if (!s.Step()) return std::nullopt;
    return StoredSave{s.Int(0), s.Text(1), s.Text(2)};
}

std::optional<StoredSave> SqliteStore::GetSave(int64_t account, const std::string& name) {
    std::lock_guard lock(mutex_);
    return GetSaveLocked(account, name);
}

SaveWrite SqliteStore::PutSave(int64_t account, const std::string& name, int64_t base,
                               const std::string& device, const std::string& data) {
    std::lock_guard lock(mutex_);
    // Takes the write lock before the version is read, so another process can't change the save
    // between the comparison and the write.
    Exec("BEGIN IMMEDIATE");
    try {
        SaveWrite result;
        std::optional<StoredSave> stored = GetSaveLocked(account, name);
        // A missing save counts as version 0. With 3 stored, base 3 writes version 4, while base 2
        // writes nothing and returns the stored save.
        const int64_t storedVersion = stored ? stored->version : 0;
        if (storedVersion != base) {
            if (stored) result.current = *stored;
            Exec("ROLLBACK");
            return result;
        }
        Statement s(db_,
                    "INSERT INTO saves (account, name, version, device, data) VALUES (?1, ?2, ?3, ?4, ?5) "
                    "ON CONFLICT (account, name) DO UPDATE SET version = excluded.version, "
                    "device = excluded.device, data = excluded.data");
        s.Bind(1, account).Bind(2, name).Bind(3, base + 1).Bind(4, device).Bind(5, data);
        s.Step();
        Exec("COMMIT");
        result.written = true;
        result.version = base + 1;
        return result;
    } catch (...) {
        // Calls SQLite directly because Exec could throw and replace the error being passed on.
        // The result is ignored, as the transaction may already have ended.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int64_t SqliteStore::PostScore(int64_t account, const std::string& board, int64_t score) {
    std::lock_guard lock(mutex_);
    {
        // Only a strictly higher score updates the row, so an equal one keeps its earlier time and
        // its place among ties. After 500, posting 300 changes nothing and the query below returns
        // 500.
        Statement s(
            db_,
            "INSERT INTO scores (account, board, score, updated) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (account, board) DO UPDATE SET score = excluded.score, updated = excluded.updated "
            "WHERE excluded.score > scores.score");
        s.Bind(1, account).Bind(2, board).Bind(3, score).Bind(4, NowMicros());
        s.Step();
    }
    Statement best(db_, "SELECT score FROM scores WHERE account = ?1 AND board = ?2");
    best.Bind(1, account).Bind(2, board);
    return best.Step() ? best.Int(0) : score;
}

std::vector<ScoreEntry> SqliteStore::Top(const std::string& board, int limit) {
    std::lock_guard lock(mutex_);
    // The rank is one more than the number of strictly higher scores, so ties share it: 90, 80,
    // 80, 70 rank 1, 2, 2, 4. The time and then the id settle the order within a tie.
    Statement s(db_,
                "SELECT a.name, s.score, (SELECT COUNT(*) FROM scores o WHERE o.board = s.board AND o.score "
                "> s.score) "
                "FROM scores s JOIN accounts a ON a.id = s.account WHERE s.board = ?1 "
                "ORDER BY s.score DESC, s.updated, a.id LIMIT ?2");
    s.Bind(1, board).Bind(2, static_cast<int64_t>(limit));
    std::vector<ScoreEntry> entries;
    while (s.Step()) entries.push_back({s.Int(2) + 1, s.Text(0), s.Int(1)});
    return entries;
}

std::optional<ScoreEntry> SqliteStore::Own(const std::string& board, int64_t account) {
    std::lock_guard lock(mutex_);
    // Counts higher scores just as Top does, so both report the same rank. An account without a
    // score on the board gives no entry.
    Statement s(db_,
                "SELECT a.name, s.score, (SELECT COUNT(*) FROM scores o WHERE o.board = s.board AND o.score "
                "> s.score) "
                "FROM scores s JOIN accounts a ON a.id = s.account WHERE s.board = ?1 AND s.account = ?2");
    s.Bind(1, board).Bind(2, account);
    if (!s.Step()) return std::nullopt;
    return ScoreEntry{s.Int(2) + 1, s.Text(0), s.Int(1)};
}

}  // namespace quirandel::server
