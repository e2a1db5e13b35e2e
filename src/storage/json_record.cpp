/*
 * Turns JSON text into records and back through the function pointers that Parse and Dump pass in.
 * Value readers throw ValueError without saying where. Reader::Field catches it while its Step
 * still holds the key, and Refuse adds that path, then throws or logs by mode.
 */
#include "storage/json_record.h"

#include "engine/core/log.h"
#include "storage/json_record_mapping.h"

namespace zunder::json_record {

namespace detail {

bool ParseText(std::string_view text, ReadFn read, void* record, std::string* error) {
    // With exceptions off, malformed text comes back as a discarded value instead of a throw.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    try {
        read(j, record);
    } catch (const FormatError& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

std::string DumpText(WriteFn write, const void* record) {
    Json j;
    write(j, record);
    // Invalid UTF-8 is written as U+FFFD; the default handler would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace detail

Reader::Step::Step(Reader& in, std::string_view key) : in_(in), length_(in.path_.size()) {
    // A dot goes before keys but not indexes: list, [2], key gives list[2].key.
    if (!in_.path_.empty() && key.front() != '[') in_.path_ += '.';
    in_.path_ += key;
}

void Reader::Refuse(const char* why) {
    const std::string where = path_.empty() ? std::string(why) : path_ + ": " + why;
    if (mode_ == Mode::Strict) throw FormatError(where);
    engine::Log::Write(what_ + " value ignored: " + where);
}

void ReadValue(Reader&, const Json& j, bool& out) {
    if (!j.is_boolean()) throw ValueError("expected true or false");
    out = j.get<bool>();
}

void ReadValue(Reader&, const Json& j, std::string& out) {
    if (!j.is_string()) throw ValueError("expected a string");
    out = j.get_ref<const std::string&>();
}

void ReadValue(Reader& in, const Json& j, engine::Color& out) {
    if (!j.is_array() || j.size() != 4) throw ValueError("expected a colour [r, g, b, a]");
    // Read into a temporary first, so a bad component leaves out unchanged.
    float c[4];
    for (std::size_t i = 0; i < 4; ++i) ReadValue(in, j[i], c[i]);
    out = {c[0], c[1], c[2], c[3]};
}

void WriteValue(Json& j, const engine::Color& value) {
    j = Json::array({value.r, value.g, value.b, value.a});
}

}  // namespace zunder::json_record
