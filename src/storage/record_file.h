#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/json_record.h"

namespace zunder {

// A record kept as a file in the data directory, in the ZipUtil container with
// the game's password and entry name.
//
// A file that exists but cannot be read, decrypted, decompressed or parsed is
// logged in one line and moved aside as NAME.damaged (replacing an older one);
// the caller then goes on as if there were no file. No other file is touched.
class RecordFile {
  public:
    enum class Status { Ok, Missing, Damaged };
    struct Text {
        Status status = Status::Missing;
        std::string text;
    };

    static std::string PathOf(std::string_view name);
    static bool Exists(std::string_view name);
    // The JSON text of the record; a damaged file is moved aside.
    static Text ReadText(std::string_view name);
    static bool WriteText(std::string_view name, std::string_view json);
    // Moves the file aside as NAME.damaged, logging why.
    static void MoveAside(std::string_view name, std::string_view why);

    // The stored record, or nothing when it is missing or was damaged.
    template <typename T>
    static std::optional<T> Load(std::string_view name) {
        Text read = ReadText(name);
        if (read.status != Status::Ok) return std::nullopt;
        std::string error;
        auto record = json_record::Parse<T>(read.text, &error);
        if (!record) MoveAside(name, error);
        return record;
    }

    template <typename T>
    static bool Save(std::string_view name, const T& record) {
        return WriteText(name, json_record::Dump(record));
    }
};

}  // namespace zunder
