// What choosing a language costs at start-up or in Settings: reading its catalogue from
// the locale folder and making it the one every label is shown in.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/translation.h"

namespace {

void LoadCatalogue(benchmark::State& state, const std::string& code) {
    const std::string dir = engine::LocaleDirectory();
    for (auto _ : state) benchmark::DoNotOptimize(engine::SetLanguage(code, dir));
    engine::SetLanguage("en", dir);
}
BENCHMARK_CAPTURE(LoadCatalogue, de, std::string("de"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadCatalogue, fr, std::string("fr"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadCatalogue, es, std::string("es"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadCatalogue, pt_BR, std::string("pt_BR"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadCatalogue, pseudo, std::string("pseudo"))->Unit(benchmark::kMicrosecond);

// A label's text as shown, looked up anew after a change of language.
void TranslateOneText(benchmark::State& state) {
    engine::SetLanguage("de");
    for (auto _ : state) benchmark::DoNotOptimize(engine::Tr("Tap to reveal a connectable pair."));
    engine::SetLanguage("en");
}
BENCHMARK(TranslateOneText);

}  // namespace
