/*
 * Keeps integers and strings in a single SQLite table, using three statements prepared once and
 * reused. The constructor clears away anything that is not a plain file, creates the database file
 * with owner-only mode and opens it; a damaged database is moved aside and replaced by a new one.
 * Getters go through Lookup, while setters bind the value and leave the key, the step and the
 * cleanup to Write. If opening failed, calls that find their statement missing return the fallback
 * or false.
 */
#include "engine/storage/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/files.h"

namespace engine {

namespace {

// synchronous=FULL syncs the write-ahead log at each commit, which the promise that a returned
// write survives rests on. The value column has no declared type, so a value keeps the type it was
// bound with, and the getters test for that type.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

bool IsDamaged(int code) {
    // Extended codes carry the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite creates a new database readable by everyone; the store keeps what
// the player did, so it is created owner-only like the record files (the
// write-ahead log and shared memory take the database file's mode).
void CreateOwnerOnly(const std::string& path) {
    // With O_EXCL an existing file makes the call fail and stays untouched. Other failures are
    // left for Open to report.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace

void KeyValueStore::StatementDeleter::operator()(sqlite3_stmt* s) const {
    sqlite3_finalize(s);
}
void KeyValueStore::DatabaseDeleter::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    // A link would make the store write into whatever file it names, and a
    // directory can never be opened: either is set aside like a damaged file.
    if (!Files::IsFileOrAbsent(path_)) MoveAside("is not a plain file");
    // The write-ahead log and shared memory are opened by name as well.
    for (const char* companion : {"-wal", "-shm"}) {
        const std::string name = path_ + companion;
        if (!Files::IsFileOrAbsent(name)) Files::Remove(name);
    }
    CreateOwnerOnly(path_);
    if (Open()) return;
    // Damage alone justifies starting afresh. Other failures, such as a lock that outlasts the
    // timeout, leave the file in place.
    if (db_ == nullptr || !IsDamaged(sqlite3_extended_errcode(db_.get()))) return;
    // A file that is not a database: keep it for inspection and start afresh,
    // the same way a damaged record file is handled.
    MoveAside("is damaged");
    // These belong to the database just moved away; under the old name SQLite would pair them with
    // the new file.
    Files::Remove(path_ + "-wal");
    Files::Remove(path_ + "-shm");
    CreateOwnerOnly(path_);
    Open();
}

void KeyValueStore::MoveAside(std::string_view why) {
    // Statements go before the connection, because sqlite3_close refuses to close one that still
    // has unfinalized statements. The file is renamed only once it is closed.
    select_.reset();
    upsert_.reset();
    delete_.reset();
    db_.reset();
    const auto aside = Files::MoveAside(path_);
    Log::Write("key-value store " + path_ + " " + std::string(why) +
               (aside ? "; moved aside as " + *aside : "; it stays where it is"));
}

// Members are destroyed in reverse order of declaration, so the statements declared after db_ are
// finalized before the connection closes. Keep that order in the class.
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open() {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path_.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Taken over before rc is checked: SQLite usually hands back a connection even when opening
    // fails. It has to be closed, and the constructor reads the error code from it.
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        Log::Write("key-value store " + path_ + " cannot be opened: " + sqlite3_errstr(rc));
        return false;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Waits up to two seconds for a lock held by another connection before giving up.
    sqlite3_busy_timeout(raw, 2000);
    if (sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Write("key-value store " + path_ + " cannot be prepared: " + sqlite3_errmsg(raw));
        return false;
    }
    select_ = Prepare("SELECT value FROM entries WHERE key = ?1");
    upsert_ = Prepare(
        "INSERT INTO entries (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    delete_ = Prepare("DELETE FROM entries WHERE key = ?1");
    return select_ && upsert_ && delete_;
}

KeyValueStore::Statement KeyValueStore::Prepare(const char* sql) const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
        SQLITE_OK) {
        Log::Write(std::string("key-value store: ") + sqlite3_errmsg(db_.get()));
    }
    // After a failed prepare raw is null, so the caller gets an empty Statement, which Open tests
    // for.
    return Statement(raw);
}

KeyValueStore& KeyValueStore::Shared() {
    static std::unique_ptr<KeyValueStore> shared;
    std::string path = DataDirectory::PathFor(kFileName);
    if (!shared || shared->path() != path) {
        // The old store is closed before the new one opens. References returned earlier become
        // invalid here, so callers should ask again after the data directory changes.
        shared.reset();
        shared = std::make_unique<KeyValueStore>(std::move(path));
    }
    return *shared;
}

template <typename Read>
auto KeyValueStore::Lookup(std::string_view key, Read read) const {
    // An empty optional, or false for HasKey, stands for an absent key, a failed read and a
    // missing statement alike.
    decltype(read(select_.get())) result{};
    sqlite3_stmt* s = select_.get();
    if (s == nullptr) return result;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        // Must happen before the reset, which invalidates the column data that read looks at.
        result = read(s);
    } else if (rc != SQLITE_DONE) {
        Log::Write("key-value store: cannot read " + std::string(key) + ": " +
                   sqlite3_errmsg(db_.get()));
    }
    // A SELECT left unreset would keep its read transaction open. The bindings are cleared because
    // they point into the caller's key without copying it.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return result;
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    const auto value = Lookup(key, [](sqlite3_stmt* s) -> std::optional<sqlite3_int64> {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return std::nullopt;
        return sqlite3_column_int64(s, 0);
    });
    // A stored 3000000000 does not fit a 32-bit int, so the fallback is returned instead of a
    // wrapped number.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(*value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto value = Lookup(key, [](sqlite3_stmt* s) -> std::optional<std::string> {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The length is asked for after the text, so it matches the UTF-8 form, and zero bytes
        // inside the string survive.
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    });
    return value ? *value : std::string(fallback);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    // The row's presence decides, whatever type its value has.
    return Lookup(key, [](sqlite3_stmt*) { return true; });
}

// Binds just the key; for an upsert the caller must have bound the value as parameter 2
// beforehand. The result comes from the step, and the statement is reset even after a failure so
// that it can be used again.
bool KeyValueStore::Write(sqlite3_stmt* s, std::string_view key, std::string_view what) {
    if (s == nullptr) return false;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
        Log::Write("key-value store: cannot " + std::string(what) + " " + std::string(key) + ": " +
                   sqlite3_errmsg(db_.get()));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    if (upsert_) sqlite3_bind_int64(upsert_.get(), 2, value);
    return Write(upsert_.get(), key, "write");
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (upsert_)
        sqlite3_bind_text(upsert_.get(), 2, value.data(), static_cast<int>(value.size()),
                          SQLITE_STATIC);
    return Write(upsert_.get(), key, "write");
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    return Write(delete_.get(), key, "delete");
}

void KeyValueStore::Save() {
    // Passive mode copies what it can without waiting for other connections; the rest stays in the
    // log, still committed.
    if (db_)
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace engine
