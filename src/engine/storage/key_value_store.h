#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Small typed values under string keys, kept in one SQLite file. Every write
// is committed before it returns, so a value survives the game being killed
// right after. Reading an absent key, or a key that holds the other type,
// yields the caller's default. Main thread only.
//
// The store is checked when it opens (PRAGMA quick_check); a sound one is
// copied beside itself as NAME.previous, and a damaged or missing one is
// rebuilt from that copy. A store that cannot be written (a read-only
// directory, a full disk) still reads what it holds: its values are kept in
// memory for the run, writes change only that copy and report failure, and
// the player is told once (SaveFailures).
class KeyValueStore {
  public:
    // The file name of the game's store in the data directory.
    static constexpr std::string_view kFileName = "kv.sqlite3";
    // Beside the store: its last copy that passed the check at open.
    static constexpr std::string_view kKeptSuffix = ".previous";

    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The game's store in the current data directory, opened on first use and
    // reopened when the data directory changes.
    static KeyValueStore& Shared();

    int GetInt(std::string_view key, int fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    bool HasKey(std::string_view key) const;

    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    // Writes are committed already; this also folds the write-ahead log into
    // the main file, for callers that want everything in one place on disk.
    // The kept copy is refreshed too.
    void Save();

    const std::string& path() const { return path_; }
    // False while the store only lives in memory because its file cannot be written.
    bool persistent() const { return persistent_; }

  private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* s) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    struct DatabaseDeleter {
        void operator()(sqlite3* db) const;
    };

    enum class OpenResult { Ok, Damaged, Failed };
    bool Open();
    // Open and quick_check.
    OpenResult OpenChecked();
    // The file's values in an in-memory database, for a store that cannot be written.
    void OpenInMemory();
    // Replaces the store's file by the kept copy; false when there is none.
    bool RestoreKeptCopy(std::string_view why);
    void MakeKeptCopy();
    bool Prepared();
    // Closes the store and sets its file aside as damaged, logging why.
    void MoveAside(std::string_view why);
    Statement Prepare(const char* sql) const;
    // Runs a SELECT of one key; the statement stays reset for its next use.
    template <typename Read>
    auto Lookup(std::string_view key, Read read) const;
    bool Write(sqlite3_stmt* statement, std::string_view key, std::string_view what);

    std::string path_;
    bool persistent_ = true;
    std::unique_ptr<sqlite3, DatabaseDeleter> db_;
    Statement select_;
    Statement upsert_;
    Statement delete_;
};

}  // namespace engine
