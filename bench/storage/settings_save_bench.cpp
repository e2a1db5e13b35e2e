// The settings record is saved after every booster and switch change, on the
// main thread; these measure that save and the reads around it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "storage/constant.h"
#include "storage/game_settings.h"
#include "storage/record_file.h"

namespace {

// A data directory of its own under the build's temporary folder, removed afterwards.
class BenchDirectory {
  public:
    BenchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zunder-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        engine::DataDirectory::SetPath(path_);
    }
    ~BenchDirectory() {
        engine::DataDirectory::SetPath("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

  private:
    std::string path_;
};

void BM_SettingsSave(benchmark::State& state) {
    BenchDirectory dir;
    zunder::GameSettings settings = zunder::GameSettings::Load(engine::KeyValueStore::Shared());
    for (auto _ : state) {
        ++settings.totalHint;
        if (!settings.SaveGameSettings()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_SettingsRead(benchmark::State& state) {
    BenchDirectory dir;
    zunder::GameSettings::Load(engine::KeyValueStore::Shared());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            zunder::RecordFile::Load<zunder::GameSettings>(zunder::Constant::SETTINGS_FILE));
}
BENCHMARK(BM_SettingsRead)->Unit(benchmark::kMicrosecond);

void BM_KeyValueWrite(benchmark::State& state) {
    BenchDirectory dir;
    auto& store = engine::KeyValueStore::Shared();
    int stars = 0;
    // The rising number makes every write a real change of the stored value.
    for (auto _ : state) store.SetInt("OPEN_CHEST_ACCUMLATION_STAR_KEY", ++stars);
}
BENCHMARK(BM_KeyValueWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
