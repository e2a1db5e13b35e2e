#include "support/returning_player.h"

#include "storage/constant.h"
#include "storage/zip_util.h"

namespace testing_support {

namespace {

std::string RecordPath(const std::filesystem::path& dataDir) {
    return (dataDir / zunder::Constant::GAME_ON_PROGRESS_FILE).string();
}

}  // namespace

bool SaveReturningPlayer(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    return zunder::ZipUtil::WriteZipFile(
        RecordPath(dataDir), zunder::Constant::LOCAL_PASSWORD, zunder::Constant::DEFAULT_ENTRY,
        R"({"gameLoad":false,"gameFinished":false,"gameLevelIndex":0,"textureIndex":0,)"
        R"("totalStar":0,"timeRemain":0,"tileMaps":[],"boomMaps":[],"matchMaps":[]})");
}

std::string ReadGameOnProgress(const std::filesystem::path& dataDir) {
    const auto entry = zunder::ZipUtil::ReadZipEntry(
        RecordPath(dataDir), zunder::Constant::LOCAL_PASSWORD, zunder::Constant::DEFAULT_ENTRY);
    return std::string(entry.bytes.begin(), entry.bytes.end());
}

}  // namespace testing_support
