#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/temp_directory.h"
#include "storage/constant.h"
#include "storage/game_settings.h"
#include "storage/zip_util.h"

// Every test gets its own empty data directory and key-value store.
class StorageTest : public ::testing::Test {
  protected:
    StorageTest() : current_(dir.path().string()) {
        engine::DataDirectory::SetPath(current_);
        engine::Log::Clear();
        engine::Log::SetQuiet(true);
    }
    ~StorageTest() override {
        engine::Log::SetQuiet(false);
        engine::DataDirectory::SetPath("");
    }

    // Starts over in an empty data directory with an empty key-value store.
    void freshDirectory() {
        current_ = dir / ("run" + std::to_string(++runs_));
        engine::DataDirectory::SetPath(current_);
        engine::DataDirectory::Path();  // creates it
    }

    engine::KeyValueStore& store() { return engine::KeyValueStore::Shared(); }
    std::string path(const std::string& name) const { return current_ + "/" + name; }
    bool exists(const std::string& name) const { return std::ifstream(path(name)).good(); }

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
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }

    TempDirectory dir;

  private:
    std::string current_;
    int runs_ = 0;
};
