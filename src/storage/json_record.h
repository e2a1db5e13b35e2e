#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Plain records as JSON objects: keys are the field names in declaration
// order, a missing key keeps the field's default and unknown keys are ignored.
// A value of the wrong type (or null) makes a strictly read record unreadable
// rather than being coerced; a leniently read one keeps that field's default.
//
// This header is all a header needs: it declares a record's mapping
// (ZUNDER_JSON_RECORD_DECLARE) and reads or writes whole records as text.
// The mappings themselves, and readers with their own layout, live in .cpp
// files that include storage/json_record_mapping.h.
namespace zunder::json_record {

using Json = nlohmann::ordered_json;

class Reader;

// A record that could not be read, with the path of the offending value.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {

using ReadFn = void (*)(const Json&, void*);
using WriteFn = void (*)(Json&, const void*);

bool ParseText(std::string_view text, ReadFn read, void* record, std::string* error);
std::string DumpText(WriteFn write, const void* record);

}  // namespace detail

// Compact JSON text of a record.
template <typename T>
std::string Dump(const T& record) {
    return detail::DumpText([](Json& j, const void* r) { to_json(j, *static_cast<const T*>(r)); },
                            &record);
}

// The record in text, read strictly, or nothing; error (if given) then says why.
template <typename T>
std::optional<T> Parse(std::string_view text, std::string* error = nullptr) {
    std::optional<T> record(std::in_place);
    if (!detail::ParseText(
            text, [](const Json& j, void* r) { from_json(j, *static_cast<T*>(r)); }, &*record,
            error))
        return std::nullopt;
    return record;
}

}  // namespace zunder::json_record

// Declares a record's mapping; use it in the type's namespace and define it
// with ZUNDER_JSON_RECORD_DEFINE in one .cpp file.
#define ZUNDER_JSON_RECORD_DECLARE(Type)                                                     \
    void to_json(::zunder::json_record::Json& j, const Type& r);                             \
    void from_json(const ::zunder::json_record::Json& j, Type& r);                           \
    void ReadFields(::zunder::json_record::Reader& in, const ::zunder::json_record::Json& j, \
                    Type& r);
