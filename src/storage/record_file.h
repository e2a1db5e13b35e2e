#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/json_record.h"

namespace zunder {

// A record kept as a file in the data directory, in the ZipUtil container with
// the game's password and entry name.
//
// A file that exists but cannot be read, decrypted, decompressed or parsed, or
// a directory in a record's place, is logged in one line and moved aside as
// NAME.damaged (replacing an older one); the caller then goes on as if there
// were no file. No other file is touched.
//
// Every record this game writes carries a mark in the archive's comment: it
// has been through the one-time migrations that run when records are loaded.
// The mark lives with the record, so losing the key-value store, where the
// migrations are also noted, never runs them again over a record.
class RecordFile {
  public:
    enum class Status { Ok, Missing, Damaged };
    struct Text {
        Status status = Status::Missing;
        std::string text;
        // Written by this game, so already migrated.
        bool migrated = false;
    };

    static constexpr std::string_view kMigratedMark = "zunder record: migrated";

    static std::string PathOf(std::string_view name);
    static bool Exists(std::string_view name);
    // The JSON text of the record; a damaged file is moved aside.
    static Text ReadText(std::string_view name);
    static bool WriteText(std::string_view name, std::string_view json);
    // Moves the file aside as NAME.damaged, logging why.
    static void MoveAside(std::string_view name, std::string_view why);

    // The stored record, or nothing when it is missing or was damaged;
    // *migrated (when given) tells whether the record carries the mark.
    template <typename T>
    static std::optional<T> Load(std::string_view name, bool* migrated = nullptr) {
        Text read = ReadText(name);
        if (migrated != nullptr) *migrated = read.status == Status::Ok && read.migrated;
        if (read.status != Status::Ok) return std::nullopt;
        std::string error;
        auto record = json_record::Parse<T>(read.text, &error);
        if (!record) {
            MoveAside(name, error);
            if (migrated != nullptr) *migrated = false;
        }
        return record;
    }

    template <typename T>
    static bool Save(std::string_view name, const T& record) {
        return WriteText(name, json_record::Dump(record));
    }
};

}  // namespace zunder
