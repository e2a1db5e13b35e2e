#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/json_record.h"

namespace zunder {

// A record kept as a file in the data directory, in the ZipUtil container with
// the game's password and entry name.
//
// Every save keeps the generation it replaces beside the record, as
// NAME.previous, when that one still reads. A file that exists but cannot be
// read, decrypted, decompressed or parsed, or a directory or link in a
// record's place, is logged in one line and moved aside as NAME.damaged
// (replacing an older one); the previous generation then takes its place, so
// one damaged file costs at most the last save. Without one the caller goes on
// as if there were no file. No other file is touched.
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
    static constexpr std::string_view kPreviousSuffix = ".previous";

    static std::string PathOf(std::string_view name);
    static bool Exists(std::string_view name);
    // The JSON text of the record; a damaged file is moved aside and the
    // previous generation read instead.
    static Text ReadText(std::string_view name);
    // False when the record did not reach the disk; the player is told once.
    static bool WriteText(std::string_view name, std::string_view json);
    // Moves the file aside as NAME.damaged, logging why.
    static void MoveAside(std::string_view name, std::string_view why);
    // Puts the previous generation in the record's place (it is used up: a
    // record that keeps failing runs out of copies) and reads it; Missing
    // when there is none or it does not read either.
    static Text UsePrevious(std::string_view name);

    // The stored record, or nothing when it is missing or was damaged with no
    // readable previous generation; *migrated (when given) tells whether the
    // record carries the mark.
    template <typename T>
    static std::optional<T> Load(std::string_view name, bool* migrated = nullptr) {
        Text read = ReadText(name);
        for (int tries = 0; tries < 2 && read.status == Status::Ok; ++tries) {
            std::string error;
            if (auto record = json_record::Parse<T>(read.text, &error)) {
                if (migrated != nullptr) *migrated = read.migrated;
                return record;
            }
            MoveAside(name, error);
            read = UsePrevious(name);
        }
        if (migrated != nullptr) *migrated = false;
        return std::nullopt;
    }

    template <typename T>
    static bool Save(std::string_view name, const T& record) {
        return WriteText(name, json_record::Dump(record));
    }
};

}  // namespace zunder
