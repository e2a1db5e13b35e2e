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
class KeyValueStore {
  public:
    // The file name of the game's store in the data directory.
    static constexpr std::string_view kFileName = "kv.sqlite3";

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
    void Save();

    const std::string& path() const { return path_; }

  private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* s) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    struct DatabaseDeleter {
        void operator()(sqlite3* db) const;
    };

    bool Open();
    // Closes the store and sets its file aside as damaged, logging why.
    void MoveAside(std::string_view why);
    Statement Prepare(const char* sql) const;
    // Runs a SELECT of one key; the statement stays reset for its next use.
    template <typename Read>
    auto Lookup(std::string_view key, Read read) const;
    bool Write(sqlite3_stmt* statement, std::string_view key, std::string_view what);

    std::string path_;
    std::unique_ptr<sqlite3, DatabaseDeleter> db_;
    Statement select_;
    Statement upsert_;
    Statement delete_;
};

}  // namespace engine
