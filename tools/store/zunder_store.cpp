// zunder-store read PATH   prints the JSON text of a record file
// zunder-store write PATH  writes standard input as a record file
//
// Both use the game's own password and entry name, so what this tool writes
// the game reads, and the other way round.

#include <unistd.h>

#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "storage/constant.h"
#include "storage/zip_util.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Usage() {
    std::cerr << "usage: zunder-store read PATH\n"
                 "       zunder-store write PATH < record.json\n";
    return kUsage;
}

int Fail(const std::string& message) {
    std::cerr << "zunder-store: " << message << '\n';
    return kFailed;
}

int Read(const std::string& path) {
    if (!engine::Files::Exists(path)) return Fail(path + ": no such file");
    const auto entry = zunder::ZipUtil::ReadZipEntry(path, zunder::Constant::LOCAL_PASSWORD,
                                                     zunder::Constant::DEFAULT_ENTRY);
    if (entry.status != engine::ZipReadStatus::Ok)
        return Fail(path + ": not a readable Zunder record (" + engine::ToString(entry.status) +
                    ")");
    const std::string text(entry.bytes.begin(), entry.bytes.end());
    if (!nlohmann::json::accept(text)) return Fail(path + ": damaged record (not JSON text)");
    std::cout << text;
    if (isatty(STDOUT_FILENO)) std::cout << '\n';
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write to standard output");
}

int Write(const std::string& path) {
    const std::string text{std::istreambuf_iterator<char>(std::cin), {}};
    if (std::cin.bad()) return Fail("cannot read standard input");
    if (!nlohmann::json::accept(text)) return Fail("standard input is not JSON text");
    if (!zunder::ZipUtil::WriteZipFile(path, zunder::Constant::LOCAL_PASSWORD,
                                       zunder::Constant::DEFAULT_ENTRY, text))
        return Fail(path + ": cannot be written");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    engine::Log::SetQuiet(true);  // the tool says in its own words what failed
    const std::string_view command = argv[1];
    const std::string path = argv[2];
    if (path.empty()) return Usage();
    if (command == "read") return Read(path);
    if (command == "write") return Write(path);
    return Usage();
}
