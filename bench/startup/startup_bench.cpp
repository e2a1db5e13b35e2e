// Start-up of the game as a player runs it: a window on a private X server,
// the real audio path, an existing data directory. Each run starts the game
// with --verbose, reads the start-up marks it logs on the monotonic clock,
// and ends it once the home panel shows. Prints the median of every phase
// and of the peak resident memory at that moment, with and without a sound
// device (SDL's dummy driver stands in for one).
//
//   bench_startup [RUNS] [ZUNDER]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/private_x_server.h"
#include "support/returning_player.h"

extern char** environ;

namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Peak resident set of a running process, in MB.
double PeakResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

struct Run {
    std::map<std::string, double> marks;  // phase -> ms after the spawn
    double peakMb = 0;
};

std::optional<Run> RunOnce(const std::string& zunder, const std::string& dataDir,
                           const std::vector<std::string>& env) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {zunder, "--verbose", "--data-dir", dataDir};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = env;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    const double spawned = NowMs();
    const int rc = posix_spawn(&pid, zunder.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return std::nullopt;
    }

    Run run;
    std::string text;
    const double deadline = spawned + 10000;
    while (!run.marks.count("home") && NowMs() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        for (auto newline = text.find('\n'); newline != std::string::npos;
             newline = text.find('\n')) {
            const std::string line = text.substr(0, newline);
            text.erase(0, newline + 1);
            char phase[32];
            double at = 0;
            if (std::sscanf(line.c_str(), "start-up: %31s %lf", phase, &at) == 2)
                run.marks[phase] = at - spawned;
        }
    }
    if (run.marks.count("home")) run.peakMb = PeakResidentMb(pid);
    kill(pid, SIGTERM);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A player does not start the game again within milliseconds: the X server
    // has finished with the last window before the next run.
    usleep(300 * 1000);
    if (!run.marks.count("home")) return std::nullopt;
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One line per phase: the time from the mark before it, as the median over the runs.
void Report(const char* title, const std::vector<Run>& runs) {
    std::printf("%s (median of %zu runs)\n", title, runs.size());
    const std::vector<std::pair<const char*, const char*>> phases = {
        {"main", "loader (exec to main)"},
        {"video", "SDL video and window"},
        {"scene", "first scene"},
        {"present", "first present"},
        {"home", "home panel shown"}};
    const char* previous = nullptr;
    for (const auto& [mark, name] : phases) {
        std::vector<double> values;
        for (const Run& r : runs) {
            const auto at = r.marks.find(mark);
            if (at == r.marks.end()) continue;
            const double before = previous && r.marks.count(previous) ? r.marks.at(previous) : 0;
            values.push_back(at->second - before);
        }
        if (!values.empty()) std::printf("  %-24s %7.1f ms\n", name, Median(values));
        previous = mark;
    }
    std::vector<double> total, peak;
    for (const Run& r : runs) {
        total.push_back(r.marks.at("home"));
        peak.push_back(r.peakMb);
    }
    std::printf("  %-24s %7.1f ms\n", "process start to home", Median(total));
    std::printf("  %-24s %7.1f MB\n", "peak resident on home", Median(peak));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::string zunder = argc > 2 ? argv[2] : ZUNDER_BINARY_DIR "/bin/zunder";
    if (!testing_support::OnPath("Xvfb")) {
        std::puts("bench_startup: Xvfb is not installed; skipped");
        return 0;
    }
    testing_support::PrivateXServer x;
    if (!x.ok()) {
        std::puts("bench_startup: Xvfb did not start");
        return 1;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zunder-bench-" + std::to_string(getpid()));
    // A player who is past the tutorial: the start goes to the home panel.
    if (!testing_support::SaveReturningPlayer(data)) {
        std::puts("bench_startup: the data directory cannot be prepared");
        return 1;
    }
    const std::vector<std::pair<const char*, std::vector<std::string>>> configs = {
        {"no sound device", {"DISPLAY=" + x.display()}},
        {"a sound device (SDL dummy driver)", {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"}}};
    int status = 0;
    for (const auto& [title, env] : configs) {
        std::vector<Run> done;
        RunOnce(zunder, data.string(), env);  // warm-up: caches, and the data directory made
        for (int i = 0; i < runs; ++i)
            if (auto r = RunOnce(zunder, data.string(), env)) done.push_back(std::move(*r));
        if (done.empty()) {
            std::printf("%s: the home panel never showed\n", title);
            status = 1;
            continue;
        }
        Report(title, done);
    }
    std::filesystem::remove_all(data);
    return status;
}
