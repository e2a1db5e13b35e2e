// The Debian source package as a packager builds it: dpkg-buildpackage in a
// scratch copy of the checkout, lintian over the result, and the packaged game
// run from the unpacked .deb.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/private_x_server.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::OnPath;
using testing_support::RunProgram;
using testing_support::TempDir;

const fs::path kSource = fs::path(ZUNDER_ASSET_DIR).parent_path();
const std::string kVersion = ZUNDER_VERSION;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a program that may take minutes; its exit code, its output in out.
int RunLong(const std::vector<std::string>& argv, std::string& out, double seconds,
            const std::vector<std::string>& env = {}) {
    ChildProcess p(argv, env, true);
    if (!p.started()) return -1;
    const int code = p.Wait(seconds);
    out = p.output();
    return code;
}

std::string Tail(const std::string& text, std::size_t size = 6000) {
    return text.size() > size ? text.substr(text.size() - size) : text;
}

TEST(SourcePackage, BuildsDebsThatLintianAcceptsAndTheGameRunsFromThem) {
    for (const char* tool : {"dpkg-buildpackage", "dh", "lintian", "hardening-check"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool
                         << " is not installed, so the source package is not built here"
                            " (scripts/install-deps.sh installs debhelper, lintian, devscripts)";
    TempDir dir;
    const fs::path out = dir / "out";
    std::string log;
    // Both output and errors of the build in the log, to show where it failed.
    ASSERT_EQ(RunLong({"sh", "-c", "exec \"$0\" \"$1\" 2>&1",
                       (kSource / "scripts" / "build-deb.sh").string(), out.string()},
                      log, 1500, {"DEB_BUILD_OPTIONS=parallel=3"}),
              0)
        << Tail(log);
    const std::string stem = "_" + kVersion + "_amd64";
    const fs::path deb = out / ("zunder" + stem + ".deb");
    const fs::path dbgsym = out / ("zunder-dbgsym" + stem + ".deb");
    ASSERT_TRUE(fs::exists(deb)) << Tail(log);
    EXPECT_TRUE(fs::exists(dbgsym));

    // No error and no warning; informational tags are allowed.
    std::string lintian;
    EXPECT_EQ(RunLong({"sh", "-c", "exec lintian --fail-on error,warning \"$0\" 2>&1",
                       (out / ("zunder" + stem + ".changes")).string()},
                      lintian, 600),
              0)
        << lintian;
    std::istringstream tags(lintian);
    for (std::string line; std::getline(tags, line);)
        EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line;

    // The package's files, unpacked as dpkg lays them out.
    const fs::path root = dir / "root";
    ASSERT_EQ(RunProgram({"dpkg-deb", "-x", deb.string(), root.string()}), 0);
    for (const char* file :
         {"usr/games/zunder", "usr/share/games/zunder/scene/game.json",
          "usr/share/games/zunder/resources/game_levels.json", "usr/share/man/man6/zunder.6.gz",
          "usr/share/doc/zunder/copyright", "usr/share/locale/de/LC_MESSAGES/zunder.mo",
          "usr/share/doc/zunder/changelog.gz", "usr/share/applications/org.zunder.Zunder.desktop",
          "usr/share/metainfo/org.zunder.Zunder.metainfo.xml"})
        EXPECT_TRUE(fs::exists(root / file)) << file;
    EXPECT_FALSE(fs::exists(root / "usr" / "bin"));
    for (const char* font : {"Quicksand-Bold.ttf", "Quicksand-Medium.ttf"}) {
        const fs::path link = root / "usr/share/games/zunder/fonts" / font;
        ASSERT_TRUE(fs::is_symlink(link)) << font << ": taken from fonts-quicksand";
        EXPECT_EQ(fs::read_symlink(link), fs::path("../../../fonts/truetype/quicksand") / font);
    }

    // The hardening Debian asks for. Control-flow protection is compiled in
    // but cannot be marked: Debian 12's C start files carry no CET note.
    std::string hardening;
    EXPECT_EQ(
        RunProgram({"hardening-check", "--nocfprotection", (root / "usr/games/zunder").string()},
                   &hardening),
        0)
        << hardening;
    for (const char* line : {"Position Independent Executable: yes", "Stack protected: yes",
                             "Fortify Source functions: yes", "Read-only relocations: yes",
                             "Immediate binding: yes", "Stack clash protection: yes"})
        EXPECT_NE(hardening.find(line), std::string::npos) << line << "\n" << hardening;

    // No folder of the build machine in the game or in its debug symbols.
    const fs::path symbols = dir / "symbols";
    ASSERT_EQ(RunProgram({"dpkg-deb", "-x", dbgsym.string(), symbols.string()}), 0);
    std::vector<fs::path> binaries = {root / "usr/games/zunder"};
    for (const auto& entry : fs::recursive_directory_iterator(symbols))
        if (entry.path().extension() == ".debug") binaries.push_back(entry.path());
    EXPECT_GE(binaries.size(), 2u) << "the dbgsym package holds the game's debug file";
    for (const fs::path& binary : binaries) {
        const std::string bytes = ReadFile(binary);
        EXPECT_EQ(bytes.find(out.string()), std::string::npos) << binary;
        EXPECT_EQ(bytes.find(kSource.string()), std::string::npos) << binary;
    }

    // The unpacked game runs from anywhere and finds its data beside itself,
    // the fonts through the links (fonts-quicksand's files copied in).
    const fs::path fonts = root / "usr/share/fonts/truetype/quicksand";
    fs::create_directories(fonts);
    for (const char* font : {"Quicksand-Bold.ttf", "Quicksand-Medium.ttf"})
        fs::copy_file(fs::path("/usr/share/fonts/truetype/quicksand") / font, fonts / font);
    const std::string game = (root / "usr/games/zunder").string();
    std::string run;
    EXPECT_EQ(RunProgram({game, "--version"}, &run), 0);
    EXPECT_EQ(run, "zunder " + kVersion + "\n");
    const fs::path shot = dir / "shot.png";
    ASSERT_EQ(RunProgram({"sh", "-c", "cd / && exec \"$0\" \"$@\" 2>&1", game, "--verbose",
                          "--headless", "--frames", "4", "--screenshot", shot.string(),
                          "--data-dir", (dir / "data").string()},
                         &run, {"SDL_AUDIODRIVER=dummy"}),
              0)
        << run;
    EXPECT_NE(run.find("assets: " + (root / "usr/share/games/zunder").string()), std::string::npos)
        << run;
    EXPECT_GT(fs::file_size(shot), 10000u) << "a drawn home panel, not an empty picture";
}

}  // namespace
