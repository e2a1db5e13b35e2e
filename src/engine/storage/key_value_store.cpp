/*
 * Keeps integers and strings in one SQLite table, reached through three statements prepared once
 * per connection. The constructor works down a ladder: open and check the file, set a damaged one
 * aside and rebuild it from the kept copy, start empty, and at last fall back to a database in
 * memory. Reads go through Lookup and changes through Write, and both leave their statement reset
 * and unbound for the next call. Once persistent_ is false, changes reach memory only, report
 * failure and are not copied. Statements must be finalized before their connection closes.
 */
#include "engine/storage/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/files.h"
#include "engine/storage/save_failures.h"

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps integers and text as they were bound,
// which the type checks in GetInt and GetString rely on. With a write-ahead log, FULL flushes the
// log at each commit. IF NOT EXISTS lets this run at every open.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// The table alone, for the in-memory database, where a write-ahead log does not apply.
constexpr const char* kTable =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// A path as an SQLite URI names it.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        // These characters would end the path or begin an escape. "a?b" becomes "file:a%3Fb": '?'
        // is 0x3F, so the high half gives 3 and the low half F.
        if (c == '?' || c == '#' || c == '%') {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

// An extended code keeps its primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT. Other errors, such as a full disk, do not count as damage.
bool IsDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite creates a new database readable by everyone; the store keeps what
// the player did, so it is created owner-only like the record files (the
// write-ahead log and shared memory take the database file's mode).
void CreateOwnerOnly(const std::string& path) {
    // O_EXCL makes this do nothing to an existing file, which keeps its content and mode. SQLite
    // takes a new file of zero bytes for an empty database.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace

void KeyValueStore::StatementDeleter::operator()(sqlite3_stmt* s) const {
    sqlite3_finalize(s);
}
// sqlite3_close refuses while a statement of the connection is not finalized. db_ is declared
// before the statements, so destruction, which runs in reverse order, drops them first.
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
        // Removing a link takes away the link itself and leaves its target alone.
        if (!Files::IsFileOrAbsent(name)) Files::Remove(name);
    }
    if (!Files::Exists(path_)) RestoreKeptCopy("is missing");
    CreateOwnerOnly(path_);
    OpenResult opened = OpenChecked();
    // The first round tries the kept copy; if that is damaged as well, the second starts from an
    // empty file. A Failed result ends the loop with the file left in place.
    for (int tries = 0; tries < 2 && opened == OpenResult::Damaged; ++tries) {
        // Kept for inspection; the kept copy, or else an empty store, takes its place.
        MoveAside("is damaged");
        // A log written for the old file must not be replayed into the one that takes its place.
        Files::Remove(path_ + "-wal");
        Files::Remove(path_ + "-shm");
        if (tries == 0) RestoreKeptCopy("was damaged");
        CreateOwnerOnly(path_);
        opened = OpenChecked();
    }
    if (opened == OpenResult::Ok) {
        // Done only after the check has passed, so a damaged store does not overwrite the good
        // copy.
        MakeKeptCopy();
        return;
    }
    OpenInMemory();
}

KeyValueStore::OpenResult KeyValueStore::OpenChecked() {
    const bool opened = Open();
    // SQLite gives no connection when it cannot allocate one, and then there is no error code to
    // ask for.
    if (db_ == nullptr) return OpenResult::Failed;
    if (!opened)
        return IsDamaged(sqlite3_extended_errcode(db_.get())) ? OpenResult::Damaged
                                                              : OpenResult::Failed;
    // quick_check answers a sound database with a single row "ok" and describes the problems of
    // any other.
    Statement check = Prepare("PRAGMA quick_check");
    const bool sound =
        check && sqlite3_step(check.get()) == SQLITE_ROW &&
        sqlite3_column_type(check.get(), 0) == SQLITE_TEXT &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) ==
            "ok";
    if (sound) return OpenResult::Ok;
    Log::Write("key-value store " + path_ + " fails its check");
    return OpenResult::Damaged;
}

bool KeyValueStore::RestoreKeptCopy(std::string_view why) {
    const std::string kept = path_ + std::string(kKeptSuffix);
    // The first test turns away links and directories, the second a copy that is not there.
    if (!Files::IsFileOrAbsent(kept) || !Files::Exists(kept)) return false;
    // A copy, never a second name: the kept file must not change with the store.
    const auto bytes = Files::ReadAll(kept);
    if (!bytes) return false;
    // A log left by the store that is gone belongs to none of the copy's pages.
    Files::Remove(path_ + "-wal");
    Files::Remove(path_ + "-shm");
    if (!Files::WriteAtomic(path_, *bytes)) return false;
    ::chmod(path_.c_str(), 0600);
    Log::Write("key-value store " + path_ + " " + std::string(why) + "; rebuilt from " + kept);
    return true;
}

void KeyValueStore::MakeKeptCopy() {
    if (!db_ || !persistent_) return;
    const std::string kept = path_ + std::string(kKeptSuffix);
    if (!Files::IsFileOrAbsent(kept)) return;
    // VACUUM INTO writes a consistent copy into a new or empty file: an owner-only
    // temporary one, renamed over the kept copy when complete.
    std::string temp = kept + ".tmpXXXXXX";
    // The name has the shape Files::RemoveStaleTemporaries looks for, so a copy cut short in the
    // data directory is cleared away later.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return;
    ::close(fd);
    Statement vacuum = Prepare("VACUUM INTO ?1");
    bool done = false;
    if (vacuum) {
        sqlite3_bind_text(vacuum.get(), 1, temp.c_str(), -1, SQLITE_TRANSIENT);
        done = sqlite3_step(vacuum.get()) == SQLITE_DONE;
    }
    if (!done || !Files::Rename(temp, kept)) {
        Log::Write("key-value store: no copy kept: " + std::string(sqlite3_errmsg(db_.get())));
        Files::Remove(temp);
    }
}

void KeyValueStore::OpenInMemory() {
    select_.reset();
    upsert_.reset();
    delete_.reset();
    db_.reset();
    persistent_ = false;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // With no database at all the statements stay null: reads give the fallback and writes
        // report failure.
        sqlite3_close(raw);
        return;
    }
    db_.reset(raw);
    // What the file holds, read without writing anything beside it.
    sqlite3* file = nullptr;
    // immutable=1 tells SQLite that the file cannot change, so it takes no locks and needs no
    // shared memory file.
    if (Files::Exists(path_) &&
        sqlite3_open_v2((FileUri(path_) + "?immutable=1").c_str(), &file,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK) {
        if (sqlite3_backup* copy = sqlite3_backup_init(raw, "main", file, "main")) {
            sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
        }
    }
    // Closed after a failed open too, since that can still yield a handle; null is accepted.
    sqlite3_close(file);
    // Must follow the backup, which overwrites the whole in-memory database. It creates the table
    // when the backup brought none, and the statements can be prepared only once the table exists.
    sqlite3_exec(raw, kTable, nullptr, nullptr, nullptr);
    Prepared();
    Log::Write("key-value store " + path_ + " cannot be written; its values are kept in memory");
    SaveFailures::Report("the key-value store");
}

void KeyValueStore::MoveAside(std::string_view why) {
    // Finalized first so that the connection can close, and closed before the file is renamed.
    select_.reset();
    upsert_.reset();
    delete_.reset();
    db_.reset();
    const auto aside = Files::MoveAside(path_);
    Log::Write("key-value store " + path_ + " " + std::string(why) +
               (aside ? "; moved aside as " + *aside : "; it stays where it is"));
}

KeyValueStore::~KeyValueStore() {
    // A store closed in good order leaves its copy up to date.
    MakeKeptCopy();
}

bool KeyValueStore::Open() {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path_.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Owned before rc is examined: a failed open can still yield a handle, which has to be closed
    // and from which OpenChecked reads the error code.
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        Log::Write("key-value store " + path_ + " cannot be opened: " + sqlite3_errstr(rc));
        return false;
    }
    sqlite3_extended_result_codes(raw, 1);
    // A lock held by another connection is waited for up to 2000 milliseconds before the call
    // fails.
    sqlite3_busy_timeout(raw, 2000);
    if (sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Write("key-value store " + path_ + " cannot be prepared: " + sqlite3_errmsg(raw));
        return false;
    }
    return Prepared();
}

bool KeyValueStore::Prepared() {
    select_ = Prepare("SELECT value FROM entries WHERE key = ?1");
    // A key that is already there has its row updated; excluded.value is the value the insert
    // brought.
    upsert_ = Prepare(
        "INSERT INTO entries (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    delete_ = Prepare("DELETE FROM entries WHERE key = ?1");
    return select_ && upsert_ && delete_;
}

// On an error raw stays null, so the caller gets an empty Statement it can test.
KeyValueStore::Statement KeyValueStore::Prepare(const char* sql) const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
        SQLITE_OK) {
        Log::Write(std::string("key-value store: ") + sqlite3_errmsg(db_.get()));
    }
    return Statement(raw);
}

KeyValueStore& KeyValueStore::Shared() {
    static std::unique_ptr<KeyValueStore> shared;
    std::string path = DataDirectory::PathFor(kFileName);
    if (!shared || shared->path() != path) {
        // The old store refreshes its kept copy and closes before the new one opens; assigning
        // directly would have both open at once. References handed out earlier are invalid from
        // here on.
        shared.reset();
        shared = std::make_unique<KeyValueStore>(std::move(path));
    }
    return *shared;
}

// read turns the current row into a value and must copy what it needs, because column pointers do
// not outlive the reset. The value-initialized result, nullopt or false, covers an absent key, a
// failed step and a store without statements.
template <typename Read>
auto KeyValueStore::Lookup(std::string_view key, Read read) const {
    decltype(read(select_.get())) result{};
    sqlite3_stmt* s = select_.get();
    if (s == nullptr) return result;
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so the binding is
    // cleared again before returning.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        result = read(s);
    } else if (rc != SQLITE_DONE) {
        Log::Write("key-value store: cannot read " + std::string(key) + ": " +
                   sqlite3_errmsg(db_.get()));
    }
    // Left unreset after a row, the SELECT would hold its read transaction open and keep later
    // checkpoints from finishing.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return result;
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    const auto value = Lookup(key, [](sqlite3_stmt* s) -> std::optional<sqlite3_int64> {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return std::nullopt;
        return sqlite3_column_int64(s, 0);
    });
    // A stored 5000000000 fits sqlite3_int64 but not a 32-bit int, so the caller gets the fallback
    // and not a truncated number.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(*value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto value = Lookup(key, [](sqlite3_stmt* s) -> std::optional<std::string> {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The length comes from SQLite, so text with zero bytes inside is returned whole.
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    });
    return value ? *value : std::string(fallback);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return Lookup(key, [](sqlite3_stmt*) { return true; });
}

// The setters bind the value as parameter 2 first; this adds the key, runs the statement and
// clears both. Deleting an absent key succeeds, since the statement completes without changing a
// row.
bool KeyValueStore::Write(sqlite3_stmt* s, std::string_view key, std::string_view what) {
    if (s == nullptr) {
        SaveFailures::Report("the key-value store");
        return false;
    }
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
        Log::Write("key-value store: cannot " + std::string(what) + " " + std::string(key) + ": " +
                   sqlite3_errmsg(db_.get()));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // In memory even a completed change counts as not saved.
    if (rc != SQLITE_DONE || !persistent_) {
        SaveFailures::Report("the key-value store");
        return false;
    }
    return true;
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
    if (!db_ || !persistent_) return;
    // A passive checkpoint moves what it can without waiting for other connections.
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    MakeKeptCopy();
}

}  // namespace engine
