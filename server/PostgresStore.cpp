/*
 * Keeps accounts, tokens, saves and scores in PostgreSQL. Each store call borrows a connection
 * through a Lease, waiting if none is idle, and runs its SQL as one transaction in Run(), which
 * hands the result back after the commit. The Lease is made before the transaction starts, so the
 * connection returns to the pool only once that has ended. Rules that concurrent calls could
 * break, such as unique names and version checks, are left to single SQL statements and the
 * tables' keys.
 */
#include "server/PostgresStore.h"

#include <pqxx/pqxx>

namespace quirandel::server {

namespace {

// Executed whenever a store is constructed, so each statement has to tolerate what exists already.
// IF NOT EXISTS also means that a column changed here doesn't reach a table that is already there.
// The ON CONFLICT clauses below depend on these primary and unique keys.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id BIGSERIAL PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    created TIMESTAMPTZ NOT NULL DEFAULT now());
CREATE TABLE IF NOT EXISTS tokens (
    token_hash TEXT PRIMARY KEY,
    account BIGINT NOT NULL REFERENCES accounts(id));
CREATE TABLE IF NOT EXISTS saves (
    account BIGINT NOT NULL REFERENCES accounts(id),
    name TEXT NOT NULL,
    version BIGINT NOT NULL,
    device TEXT NOT NULL,
    data TEXT NOT NULL,
    PRIMARY KEY (account, name));
CREATE TABLE IF NOT EXISTS scores (
    account BIGINT NOT NULL REFERENCES accounts(id),
    board TEXT NOT NULL,
    score BIGINT NOT NULL,
    updated TIMESTAMPTZ NOT NULL DEFAULT clock_timestamp(),
    PRIMARY KEY (account, board));
CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score DESC, updated);
)sql";

// Runs `fn` in a transaction on a pooled connection, turning database failures into StoreError.
template <typename Fn>
auto Run(pqxx::connection& c, Fn&& fn) {
    try {
        // If fn throws, w is destroyed without a commit and the transaction rolls back. The result
        // is stored before commit(), so fn must return a value; that is why some lambdas return 0.
        pqxx::work w(c);
        auto result = fn(w);
        w.commit();
        return result;
    } catch (const pqxx::sql_error& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    } catch (const pqxx::broken_connection& e) {
        throw StoreError(std::string("postgresql: connection lost: ") + e.what());
    }
}

}  // namespace

// A connection borrowed from the pool for one call; a broken one is replaced on return.
class PostgresStore::Lease {
public:
    // May wait for a connection. A method that holds a Lease must not call another that takes one:
    // with a single connection it would wait for itself forever.
    explicit Lease(PostgresStore& store) : store_(store), c_(store.Take()) {}
    ~Lease() {
        // A destructor must not throw, so a failed reconnect is swallowed and the closed
        // connection goes back. The pool keeps its size, the next call on that connection fails
        // with StoreError, and its Lease tries again.
        if (!c_->is_open()) {
            try {
                c_ = std::make_unique<pqxx::connection>(store_.connectionString_);
            } catch (...) {
            }
        }
        store_.Give(std::move(c_));
    }
    pqxx::connection& operator*() { return *c_; }

private:
    PostgresStore& store_;
    std::unique_ptr<pqxx::connection> c_;
};

PostgresStore::PostgresStore(const std::string& connectionString, int connections)
    : connectionString_(connectionString) {
    try {
        // At least one connection, so that front() below exists and Take() doesn't wait on a pool
        // that is empty for good.
        for (int i = 0; i < std::max(1, connections); ++i)
            idle_.push_back(std::make_unique<pqxx::connection>(connectionString));
        pqxx::work w(*idle_.front());
        w.exec(kSchema);
        w.commit();
    } catch (const std::exception& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<pqxx::connection> PostgresStore::Take() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty(); });
    std::unique_ptr<pqxx::connection> c = std::move(idle_.back());
    idle_.pop_back();
    return c;
}

void PostgresStore::Give(std::unique_ptr<pqxx::connection> c) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
    }
    available_.notify_one();
}

bool PostgresStore::CreateAccount(const std::string& name, const std::string& passwordHash, int64_t* id) {
    Lease c(*this);
    return Run(*c, [&](pqxx::work& w) {
        // A taken name makes the insert return no row rather than an error, and *id is left as it
        // was.
        pqxx::result r = w.exec_params(
            "INSERT INTO accounts (name, password_hash) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING "
            "RETURNING id",
            name, passwordHash);
        if (r.empty()) return false;
        if (id) *id = r[0][0].as<int64_t>();
        return true;
    });
}

std::optional<std::pair<int64_t, std::string>> PostgresStore::FindAccount(const std::string& name) {
    Lease c(*this);
    // The return type is spelled out because the lambda returns both nullopt and a pair, from
    // which it can't be deduced.
    return Run(*c, [&](pqxx::work& w) -> std::optional<std::pair<int64_t, std::string>> {
        pqxx::result r = w.exec_params("SELECT id, password_hash FROM accounts WHERE name = $1", name);
        if (r.empty()) return std::nullopt;
        return std::make_pair(r[0][0].as<int64_t>(), r[0][1].as<std::string>());
    });
}

std::string PostgresStore::AccountName(int64_t account) {
    Lease c(*this);
    return Run(*c, [&](pqxx::work& w) {
        pqxx::result r = w.exec_params("SELECT name FROM accounts WHERE id = $1", account);
        return r.empty() ? std::string() : r[0][0].as<std::string>();
    });
}

void PostgresStore::AddToken(int64_t account, const std::string& tokenHash) {
    Lease c(*this);
    Run(*c, [&](pqxx::work& w) {
        w.exec_params("INSERT INTO tokens (token_hash, account) VALUES ($1, $2)", tokenHash, account);
        return 0;
    });
}

std::optional<int64_t> PostgresStore::AccountForToken(const std::string& tokenHash) {
    Lease c(*this);
    return Run(*c, [&](pqxx::work& w) -> std::optional<int64_t> {
        pqxx::result r = w.exec_params("SELECT account FROM tokens WHERE token_hash = $1", tokenHash);
        if (r.empty()) return std::nullopt;
        return r[0][0].as<int64_t>();
    });
}

void PostgresStore::RevokeToken(const std::string& tokenHash) {
    Lease c(*this);
    Run(*c, [&](pqxx::work& w) {
        w.exec_params("DELETE FROM tokens WHERE token_hash = $1", tokenHash);
        return 0;
    });
}

std::optional<StoredSave> PostgresStore::GetSave(int64_t account, const std::string& name) {
    Lease c(*this);
    return Run(*c, [&](pqxx::work& w) -> std::optional<StoredSave> {
        pqxx::result r = w.exec_params(
            "SELECT version, device, data FROM saves WHERE account = $1 AND name = $2", account, name);
        if (r.empty()) return std::nullopt;
        return StoredSave{r[0][0].as<int64_t>(), r[0][1].as<std::string>(), r[0][2].as<std::string>()};
    });
}

SaveWrite PostgresStore::PutSave(int64_t account, const std::string& name, int64_t base,
                                 const std::string& device, const std::string& data) {
    Lease c(*this);
    return Run(*c, [&](pqxx::work& w) {
        // A base of 0 means nothing is stored yet, so only an insert can win, giving version 1.
        // Otherwise the update matches only the exact version: of two writers with base 3, the
        // first makes it 4, and the second then finds no row at 3 and changes nothing.
        SaveWrite result;
        // The compare and the write are one statement, so two writers of one base can't both win.
        pqxx::result r = base == 0
                             ? w.exec_params(
                                   "INSERT INTO saves (account, name, version, device, data) "
                                   "VALUES ($1, $2, 1, $3, $4) ON CONFLICT (account, name) DO NOTHING "
                                   "RETURNING version",
                                   account, name, device, data)
                             : w.exec_params(
                                   "UPDATE saves SET version = version + 1, device = $4, data = $5 "
                                   "WHERE account = $1 AND name = $2 AND version = $3 RETURNING version",
                                   account, name, base, device, data);
        if (!r.empty()) {
            result.written = true;
            result.version = r[0][0].as<int64_t>();
            return result;
        }
        // A separate statement, which by default sees what other transactions committed meanwhile,
        // so it finds the row that won. With a base above 0 and no such save, current keeps its
        // defaults.
        pqxx::result cur = w.exec_params(
            "SELECT version, device, data FROM saves WHERE account = $1 AND name = $2", account, name);
        if (!cur.empty())
            result.current = {cur[0][0].as<int64_t>(), cur[0][1].as<std::string>(),
                              cur[0][2].as<std::string>()};
        return result;
    });
}

int64_t PostgresStore::PostScore(int64_t account, const std::string& board, int64_t score) {
    Lease c(*this);
    return Run(*c, [&](pqxx::work& w) {
        // Moves updated only on a real gain, so repeating a score doesn't lose the earlier place
        // among ties. DO UPDATE returns a row even when the score stays the same, which lets r[0]
        // be read without a check.
        pqxx::result r = w.exec_params(
            "INSERT INTO scores (account, board, score) VALUES ($1, $2, $3) "
            "ON CONFLICT (account, board) DO UPDATE SET score = GREATEST(scores.score, excluded.score), "
            "updated = CASE WHEN excluded.score > scores.score THEN clock_timestamp() ELSE scores.updated "
            "END "
            "RETURNING score",
            account, board, score);
        return r[0][0].as<int64_t>();
    });
}

std::vector<ScoreEntry> PostgresStore::Top(const std::string& board, int limit) {
    Lease c(*this);
    return Run(*c, [&](pqxx::work& w) {
        // RANK() is worked out over the whole board before LIMIT cuts it: 50, 40, 40, 30 rank as
        // 1, 2, 2, 4. Ties are listed with the earlier score first.
        pqxx::result r = w.exec_params(
            "SELECT a.name, s.score, RANK() OVER (ORDER BY s.score DESC) FROM scores s "
            "JOIN accounts a ON a.id = s.account WHERE s.board = $1 ORDER BY s.score DESC, s.updated, a.id "
            "LIMIT $2",
            board, limit);
        std::vector<ScoreEntry> entries;
        for (const auto& row : r)
            entries.push_back({row[2].as<int64_t>(), row[0].as<std::string>(), row[1].as<int64_t>()});
        return entries;
    });
}

std::optional<ScoreEntry> PostgresStore::Own(const std::string& board, int64_t account) {
    Lease c(*this);
    return Run(*c, [&](pqxx::work& w) -> std::optional<ScoreEntry> {
        // Counts the strictly higher scores, to which 1 is added below: with 50, 40, 40, 30 on the
        // board, 30 gets 3 + 1 = 4, the same rank that Top() gives it.
        pqxx::result r = w.exec_params(
            "SELECT a.name, s.score, (SELECT COUNT(*) FROM scores o WHERE o.board = s.board AND o.score > "
            "s.score) "
            "FROM scores s JOIN accounts a ON a.id = s.account WHERE s.board = $1 AND s.account = $2",
            board, account);
        if (r.empty()) return std::nullopt;
        return ScoreEntry{r[0][2].as<int64_t>() + 1, r[0][0].as<std::string>(), r[0][1].as<int64_t>()};
    });
}

}  // namespace quirandel::server
