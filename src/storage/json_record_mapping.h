#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "storage/json_record.h"

// The record mappings, for .cpp files only. A mapping is a function
//   void ReadFields(json_record::Reader& in, const json_record::Json& j, T& r)
// in T's namespace that reads each key with in.Field (or a sub-object with
// in.Object); ZUNDER_JSON_RECORD_DEFINE writes one for a plain field list.
namespace zunder::json_record {

// How a reader meets a value of the wrong type (or null).
enum class Mode {
    // The whole record is unreadable: FormatError, naming the value's path.
    Strict,
    // The field keeps its default and the value is logged, one line each.
    Lenient,
};

// A value that is not what its field holds; the reader adds where it was.
struct ValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Reader {
  public:
    // what names the data in log lines ("shell scene").
    explicit Reader(Mode mode, std::string what = "record") : mode_(mode), what_(std::move(what)) {}

    // The value under key into field; a missing key keeps the field as it is.
    template <typename T>
    void Field(const Json& j, const char* key, T& field);

    // The object under key, handed to read(object) so that its keys can fill
    // fields of the record being read; a missing key reads nothing.
    template <typename F>
    void Object(const Json& j, const char* key, F&& read);

    // j as a whole record of T.
    template <typename T>
    void Record(const Json& j, T& record);

    // Meets a value that could not be read at the current path: throws
    // FormatError when strict, logs when lenient.
    void Refuse(const char* why);

    // Appends a key or index to the path of the value being read for as
    // long as it lives.
    class Step {
      public:
        Step(Reader& in, std::string_view key);
        ~Step() { in_.path_.resize(length_); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

      private:
        Reader& in_;
        std::size_t length_;
    };

  private:
    Mode mode_;
    std::string what_;
    std::string path_;
};

void ReadValue(Reader& in, const Json& j, bool& out);
void ReadValue(Reader& in, const Json& j, std::string& out);
// A colour is [r, g, b, a], components 0..1.
void ReadValue(Reader& in, const Json& j, engine::Color& out);

template <std::integral T>
requires(!std::same_as<T, bool>) void ReadValue(Reader&, const Json& j, T& out) {
    // Range-checked here: nlohmann would cast out-of-range numbers silently.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throw ValueError("integer out of range");
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) >
                          static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            throw ValueError("integer out of range");
        out = static_cast<T>(v);
    } else {
        throw ValueError("expected an integer");
    }
}

template <std::floating_point T>
void ReadValue(Reader&, const Json& j, T& out) {
    if (!j.is_number()) throw ValueError("expected a number");
    const double v = j.get<double>();
    if (v < -static_cast<double>(std::numeric_limits<T>::max()) ||
        v > static_cast<double>(std::numeric_limits<T>::max()))
        throw ValueError("number out of range");
    out = static_cast<T>(v);
}

// A nested record: its own mapping, found next to its type.
template <typename T>
requires std::is_class_v<T> && requires(Reader& in, const Json& j, T& t) {
    ReadFields(in, j, t);
}
void ReadValue(Reader& in, const Json& j, T& out) {
    in.Record(j, out);
}

// A list that holds anything of the wrong kind is wrong as a whole.
template <typename T>
void ReadValue(Reader& in, const Json& j, std::vector<T>& out) {
    if (!j.is_array()) throw ValueError("expected a list");
    out.clear();
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Reader::Step step(in, "[" + std::to_string(i) + "]");
        ReadValue(in, j[i], out.emplace_back());
    }
}

template <typename T>
void Reader::Field(const Json& j, const char* key, T& field) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    const Step step(*this, key);
    try {
        if (mode_ == Mode::Strict) {
            ReadValue(*this, *it, field);
        } else {
            // Read into a copy so that a refused value leaves the default.
            T value = field;
            ReadValue(*this, *it, value);
            field = std::move(value);
        }
    } catch (const ValueError& e) {
        Refuse(e.what());
    }
}

template <typename F>
void Reader::Object(const Json& j, const char* key, F&& read) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    const Step step(*this, key);
    if (!it->is_object()) return Refuse("expected an object");
    read(*it);
}

template <typename T>
void Reader::Record(const Json& j, T& record) {
    if (!j.is_object()) throw ValueError("expected an object");
    ReadFields(*this, j, record);
}

// j as a record of T, in mode; throws FormatError when strict and j or one
// of its values is not what the record holds.
template <typename T>
void ReadRecord(const Json& j, T& record, Mode mode, std::string what = "record") {
    Reader in(mode, std::move(what));
    try {
        in.Record(j, record);
    } catch (const ValueError& e) {
        in.Refuse(e.what());
    }
}

// The record of T in text, or nothing when the text is not a JSON object or
// (strict) holds a value of the wrong type; error (if given) then says why.
template <typename T>
std::optional<T> ReadText(std::string_view text, Mode mode, std::string* error = nullptr,
                          std::string what = "record") {
    const Json j = Json::parse(text, nullptr, false);
    std::string why;
    if (j.is_discarded()) {
        why = "not valid JSON";
    } else if (!j.is_object()) {
        why = "expected an object";
    } else {
        try {
            T record{};
            ReadRecord(j, record, mode, std::move(what));
            return record;
        } catch (const FormatError& e) {
            why = e.what();
        }
    }
    if (error) *error = std::move(why);
    return std::nullopt;
}

template <typename T>
void WriteValue(Json& j, const T& value) {
    j = value;
}

void WriteValue(Json& j, const engine::Color& value);

// The key a field is stored under: its name, unless the record's namespace
// declares StoredKey(const Record&, const char* field) for a field whose key
// keeps an older spelling.
template <typename T>
const char* StoredKey(const T&, const char* field) {
    return field;
}

}  // namespace zunder::json_record

#define ZUNDER_JSON_TO_FIELD(field) \
    ::zunder::json_record::WriteValue(j[StoredKey(r, #field)], r.field);
#define ZUNDER_JSON_FROM_FIELD(field) in.Field(j, StoredKey(r, #field), r.field);

// Defines what ZUNDER_JSON_RECORD_DECLARE declares; use it in the type's
// namespace, listing the fields in declaration order.
#define ZUNDER_JSON_RECORD_DEFINE(Type, ...)                                          \
    void to_json(::zunder::json_record::Json& j, const Type& r) {                     \
        using ::zunder::json_record::StoredKey;                                       \
        j = ::zunder::json_record::Json::object();                                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZUNDER_JSON_TO_FIELD, __VA_ARGS__))  \
    }                                                                                 \
    ZUNDER_JSON_RECORD_READ(Type, __VA_ARGS__)                                        \
    void from_json(const ::zunder::json_record::Json& j, Type& r) {                   \
        ::zunder::json_record::ReadRecord(j, r, ::zunder::json_record::Mode::Strict); \
    }

// Defines only the reading half, for records the game never writes; use it in
// the type's namespace.
#define ZUNDER_JSON_RECORD_READ(Type, ...)                                                   \
    void ReadFields(::zunder::json_record::Reader& in, const ::zunder::json_record::Json& j, \
                    Type& r) {                                                               \
        using ::zunder::json_record::StoredKey;                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZUNDER_JSON_FROM_FIELD, __VA_ARGS__))       \
    }
