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
#include <vector>

// Plain records as JSON objects: keys are the field names in declaration
// order, a missing key keeps the field's default, unknown keys are ignored, and
// a value of the wrong type (or null) makes the whole record unreadable rather
// than being coerced.
namespace zunder::json_record {

using Json = nlohmann::ordered_json;

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void RequireObject(const Json& j) {
    if (!j.is_object()) throw FormatError("expected an object");
}

inline void Read(const Json& j, bool& out) {
    if (!j.is_boolean()) throw FormatError("expected true or false");
    out = j.get<bool>();
}

template <std::integral T>
requires(!std::same_as<T, bool>) void Read(const Json& j, T& out) {
    // Range-checked here: nlohmann would cast out-of-range numbers silently.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throw FormatError("integer out of range");
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) >
                          static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            throw FormatError("integer out of range");
        out = static_cast<T>(v);
    } else {
        throw FormatError("expected an integer");
    }
}

template <std::floating_point T>
void Read(const Json& j, T& out) {
    if (!j.is_number()) throw FormatError("expected a number");
    const double v = j.get<double>();
    if (v < -static_cast<double>(std::numeric_limits<T>::max()) ||
        v > static_cast<double>(std::numeric_limits<T>::max()))
        throw FormatError("number out of range");
    out = static_cast<T>(v);
}

inline void Read(const Json& j, std::string& out) {
    if (!j.is_string()) throw FormatError("expected a string");
    out = j.get_ref<const std::string&>();
}

template <typename T>
void Read(const Json& j, std::vector<T>& out);

// A nested record: its own from_json, found next to its type.
template <typename T>
requires std::is_class_v<T> && requires(const Json& j, T& t) {
    from_json(j, t);
}
void Read(const Json& j, T& out) {
    from_json(j, out);
}

template <typename T>
void Read(const Json& j, std::vector<T>& out) {
    if (!j.is_array()) throw FormatError("expected a list");
    out.clear();
    out.reserve(j.size());
    for (const auto& element : j) Read(element, out.emplace_back());
}

template <typename T>
void ReadField(const Json& j, const char* key, T& field) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    try {
        Read(*it, field);
    } catch (const FormatError& e) {
        throw FormatError(std::string(key) + ": " + e.what());
    }
}

// Compact JSON text of a record.
template <typename T>
std::string Dump(const T& record) {
    const Json j = record;
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The record in text, or nothing; error (if given) then says why.
template <typename T>
std::optional<T> Parse(std::string_view text, std::string* error = nullptr) {
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    T record{};
    try {
        from_json(j, record);
    } catch (const FormatError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    return record;
}

}  // namespace zunder::json_record

#define ZUNDER_JSON_TO_FIELD(field) j[#field] = r.field;
#define ZUNDER_JSON_FROM_FIELD(field) ::zunder::json_record::ReadField(j, #field, r.field);

// Declares to_json/from_json for a record type; use it in the type's namespace,
// listing the fields in declaration order.
#define ZUNDER_JSON_RECORD(Type, ...)                                                  \
    inline void to_json(::zunder::json_record::Json& j, const Type& r) {               \
        j = ::zunder::json_record::Json::object();                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZUNDER_JSON_TO_FIELD, __VA_ARGS__))   \
    }                                                                                  \
    inline void from_json(const ::zunder::json_record::Json& j, Type& r) {             \
        ::zunder::json_record::RequireObject(j);                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZUNDER_JSON_FROM_FIELD, __VA_ARGS__)) \
    }
