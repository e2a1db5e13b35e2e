/*
 * Holds the password passed to every record read and write, and stops the build unless it is
 * exactly 32 printable ASCII characters.
 */
#include "storage/constant.h"

#include "storage/local_password.h"

namespace zunder {

namespace {

constexpr bool IsPrintableAscii(std::string_view text) {
    // Bytes above 0x7f fail whether char is signed (negative) or unsigned.
    for (char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

constexpr std::string_view kPassword = ZUNDER_LOCAL_PASSWORD;
static_assert(kPassword.size() == 32, "the record password has 32 characters");
static_assert(IsPrintableAscii(kPassword), "the record password is printable ASCII");

}  // namespace

const std::string_view Constant::LOCAL_PASSWORD = kPassword;

}  // namespace zunder
