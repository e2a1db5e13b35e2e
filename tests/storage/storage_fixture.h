#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/temp_directory.h"
#include "storage/constant.h"
#include "storage/game_settings.h"
#include "storage/zip_util.h"

// Every test gets its own empty data directory and key-value store, and the
// settings record of the previous test is forgotten.
class StorageTest : public ::testing::Test {
  protected:
    StorageTest() {
        engine::DataDirectory::SetPath(dir.path().string());
        zunder::GameSettings::ForgetSharedInstance();
        engine::Log::Clear();
        engine::Log::SetQuiet(true);
    }
    ~StorageTest() override {
        zunder::GameSettings::ForgetSharedInstance();
        engine::Log::SetQuiet(false);
        engine::DataDirectory::SetPath("");
    }

    engine::KeyValueStore& store() { return engine::KeyValueStore::Shared(); }
    std::string path(const std::string& name) const { return dir / name; }
    bool exists(const std::string& name) const { return std::ifstream(dir / name).good(); }

    // A record file as the game writes it.
    void writeRecord(const std::string& name, const std::string& json) {
        ASSERT_TRUE(zunder::ZipUtil::WriteZipFile(path(name), zunder::Constant::LOCAL_PASSWORD,
                                                  zunder::Constant::DEFAULT_ENTRY, json));
    }
    // The JSON text of a record file, or "" when it does not read.
    std::string readRecord(const std::string& name) {
        const auto entry = zunder::ZipUtil::ReadZipEntry(
            path(name), zunder::Constant::LOCAL_PASSWORD, zunder::Constant::DEFAULT_ENTRY);
        return std::string(entry.bytes.begin(), entry.bytes.end());
    }
    std::string rawBytes(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    TempDirectory dir;
};
