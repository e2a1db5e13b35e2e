// The game as a desktop installs and starts it: the install rules, the files
// a desktop reads (checked by the validators desktops use), and where the
// game finds its data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/game_program.h"
#include "support/private_x_server.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kChildEnv;
using testing_support::kZunder;
using testing_support::OnPath;
using testing_support::RunProgram;
using testing_support::TempDir;

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

TEST(Packaging, DesktopEntryAndMetainfoPassTheValidators) {
    ASSERT_TRUE(OnPath("desktop-file-validate")) << "desktop-file-utils is needed";
    ASSERT_TRUE(OnPath("appstreamcli")) << "appstream is needed";
    const fs::path source = fs::path(ZUNDER_ASSET_DIR).parent_path();
    std::string out;
    EXPECT_EQ(RunProgram({"desktop-file-validate",
                          (source / "packaging" / "org.zunder.Zunder.desktop").string()},
                         &out),
              0)
        << out;
    EXPECT_EQ(
        RunProgram({"appstreamcli", "validate", "--no-net", "--pedantic",
                    std::string(ZUNDER_BINARY_DIR) + "/packaging/org.zunder.Zunder.metainfo.xml"},
                   &out),
        0)
        << out;
    // What is installed carries every shipped language's translations.
    const std::string built = std::string(ZUNDER_BINARY_DIR) + "/packaging/org.zunder.Zunder";
    EXPECT_EQ(RunProgram({"desktop-file-validate", built + ".desktop"}, &out), 0) << out;
    std::ifstream entry(built + ".desktop"), metainfo(built + ".metainfo.xml");
    const std::string entryText{std::istreambuf_iterator<char>(entry), {}};
    const std::string metainfoText{std::istreambuf_iterator<char>(metainfo), {}};
    for (const char* lang : {"de", "fr", "es", "pt_BR"}) {
        EXPECT_NE(entryText.find("Comment[" + std::string(lang) + "]="), std::string::npos) << lang;
        EXPECT_NE(metainfoText.find("<summary xml:lang=\"" + std::string(lang) + "\">"),
                  std::string::npos)
            << lang;
    }
}

TEST(Packaging, InstalledGameRunsFromAnywhereWithoutTheBuildTree) {
    TempDir dir;
    const fs::path prefix = dir / "prefix";
    std::string out;
    ASSERT_EQ(
        RunProgram({"cmake", "--install", ZUNDER_BINARY_DIR, "--prefix", prefix.string()}, &out), 0)
        << out;
    for (const char* file :
         {"bin/zunder", "share/zunder/resources/game_levels.json", "share/zunder/fonts",
          "share/zunder/LICENSES", "share/applications/org.zunder.Zunder.desktop",
          "share/metainfo/org.zunder.Zunder.metainfo.xml",
          "share/icons/hicolor/48x48/apps/org.zunder.Zunder.png",
          "share/icons/hicolor/256x256/apps/org.zunder.Zunder.png"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    // From the root folder, with the source tree's assets hidden behind an
    // empty folder where the system allows it (root and a mount namespace).
    const fs::path shot = dir / "shot.png";
    std::string run = "cd / && exec " + Quoted((prefix / "bin" / "zunder").string()) +
                      " --verbose --headless --frames 4 --screenshot " + Quoted(shot.string()) +
                      " --data-dir " + Quoted((dir / "data").string()) + " 2>&1";
    const bool hide = geteuid() == 0 && OnPath("unshare");
    if (hide)
        run = "mount -t tmpfs tmpfs " + Quoted(ZUNDER_ASSET_DIR) + " && ls " +
              Quoted(ZUNDER_ASSET_DIR) + " | wc -l | grep -qx 0 && " + run;
    std::vector<std::string> argv = {"sh", "-c", run};
    if (hide) argv.insert(argv.begin(), {"unshare", "-m"});
    ASSERT_EQ(RunProgram(argv, &out, kChildEnv), 0) << out;
    EXPECT_NE(out.find("assets: " + (prefix / "share" / "zunder").string()), std::string::npos)
        << out;
    EXPECT_GT(fs::file_size(shot), 10000u) << "a drawn home panel, not an empty picture";
}

TEST(Packaging, TheAssetOverrideAndMissingDataAreSaidClearly) {
    TempDir dir;
    std::string out;
    // A folder without the game's data: one clear line and exit 1, no window.
    EXPECT_EQ(RunProgram({"sh", "-c",
                          "exec " + Quoted(kZunder) + " --headless --frames 1 --data-dir " +
                              Quoted(dir.str()) + " 2>&1"},
                         &out, {"SDL_AUDIODRIVER=dummy", "ZUNDER_ASSET_DIR=" + dir.str()}),
              1);
    EXPECT_NE(out.find("ZUNDER_ASSET_DIR=" + dir.str() + " holds no game data"), std::string::npos)
        << out;
    // The source tree's folder named by the variable is the one used.
    EXPECT_EQ(
        RunProgram({"sh", "-c",
                    "exec " + Quoted(kZunder) + " --verbose --headless --frames 1 --data-dir " +
                        Quoted(dir.str()) + " 2>&1"},
                   &out, {"SDL_AUDIODRIVER=dummy", "ZUNDER_ASSET_DIR=" ZUNDER_ASSET_DIR}),
        0);
    EXPECT_NE(out.find(std::string("assets: ") + ZUNDER_ASSET_DIR), std::string::npos) << out;
}

TEST(Shell, DebugLinesStayOffTheConsoleWithoutVerbose) {
    TempDir dir;
    std::string quiet, verbose;
    const std::string run = "exec " + Quoted(kZunder) + " --headless --frames 3 --data-dir " +
                            Quoted(dir.str()) + " 2>&1";
    ASSERT_EQ(RunProgram({"sh", "-c", run}, &quiet, kChildEnv), 0);
    ASSERT_EQ(RunProgram({"sh", "-c", run + " --verbose"}, &verbose, kChildEnv), 0);
    EXPECT_EQ(quiet.find("start-up:"), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find("ad network"), std::string::npos) << quiet;
    EXPECT_NE(verbose.find("start-up: main"), std::string::npos) << verbose;
}

}  // namespace
