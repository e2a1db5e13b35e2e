/*
 * Starts the game scene on the headless backend and checks what the player meets first: the home
 * panel, background, bar layout, music, toasts and the deal behind Play. The fixture has already
 * shown one scene before a test body runs, so a test that changes settings or scene data calls
 * StartScene again to see the effect. Settings and sound are reached through Game() and carry over
 * from scene to scene, while the controller belongs to the scene and has to be fetched anew after
 * a restart. Later tests swap in their own catalogue or scene data to reach levels that cannot be
 * dealt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/net/scripted_http.h"
#include "engine/ui/canvas.h"
#include "play/game_scene_fixture.h"
#include "play/level_end_panels.h"
#include "storage/pack_info.h"

namespace {

using zunder::LevelController;

class GameStartTest : public GameSceneTest {
  protected:
    int ToastCount() { return static_cast<int>(scene().nodes().panelToastParent->ChildCount()); }
    // Clicks the button object directly, without a pointer press, so it works wherever the layout
    // has put the button. The two frames let the deal and the panel change settle before a test
    // looks.
    void PressPlay() {
        scene().nodes().btnPlayPause->button()->Click();
        Frames(2);
    }
};

TEST_F(GameStartTest, StartUpLeavesTheHomePanelInFrontOfAReadyScene) {
    LevelController& c = controller();
    // Addresses are compared, not values: the controller has to work on the run's own settings
    // object, since a copy would miss later changes.
    EXPECT_EQ(&c.settings(), &Game().settings());
    EXPECT_EQ(c.session().timeMode, Game().settings().timeMode);
    EXPECT_FALSE(c.session().catalogue.gameLevels.empty());
    EXPECT_FALSE(c.texturePacks().packs.empty());
    EXPECT_TRUE(device().ScreenKeptAwake());
    EXPECT_FALSE(scene().nodes().tfTestLevel->activeSelf());
    EXPECT_TRUE(scene().nodes().panelHome->activeSelf());
    EXPECT_FALSE(scene().nodes().panelGame->activeSelf());
    EXPECT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_NOT_START);
    EXPECT_GT(c.cameraFit().remainHeight, 0);
    EXPECT_FLOAT_EQ(c.cameraFit().remainWidth, 720);
    // The world star icon waits, hidden, where the counter's icon is.
    ASSERT_TRUE(c.cameraFit().worldStarIcon);
    EXPECT_FALSE(c.cameraFit().worldStarIcon->activeSelf());
    EXPECT_FALSE(scene().nodes().starUI->activeSelf());
    // The icon lives in the world and the counter on the canvas, so the icon's point is converted
    // first and then compared with the middle of the counter's rectangle, to within half a unit.
    const engine::Vec2 icon = context_.WorldToCanvas(c.cameraFit().starUIWorldPoint);
    const engine::Rect counter = engine::Canvas::BoundsInCanvas(*scene().nodes().starUI);
    EXPECT_NEAR(icon.x, counter.x + counter.w / 2, 0.5);
    EXPECT_NEAR(icon.y, counter.y + counter.h / 2, 0.5);
}

// One record per run: a scene that starts later works on the same one, and the file is
// not read back, whatever happened to it meanwhile.
TEST_F(GameStartTest, EverySceneOfARunSharesTheSettingsReadAtItsStart) {
    const zunder::GameSettings* first = &controller().settings();
    // The 17 is set in memory and not saved, and the file is then overwritten. A scene that read
    // the file again would lose the 17, and a .damaged file would show that the garbage had been
    // looked at.
    Game().settings().totalHint = 17;
    std::ofstream(dir_ / "game_settings", std::ios::binary | std::ios::trunc) << "garbage";
    StartScene();
    EXPECT_EQ(&controller().settings(), first);
    EXPECT_EQ(controller().settings().totalHint, 17);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "game_settings.damaged"));
}

TEST_F(GameStartTest, TheBackgroundsAreSortedAndTheChosenOneIsShown) {
    const auto& list = controller().backgrounds().dataList;
    ASSERT_GE(list.size(), 2u);
    // The ten letters of "background" are skipped and the rest compared as a number, so
    // background10 comes before background9, which a plain text sort would get wrong. The strict
    // comparison also rules out two entries with the same number.
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_GT(std::stoi(list[i - 1].Id.substr(10)), std::stoi(list[i].Id.substr(10)));
    const engine::Sprite* sprite = scene().nodes().background->sprite();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_NE(sprite->texture()->name().find("background01"), std::string::npos);
}

TEST_F(GameStartTest, TheBackgroundCoversTheViewAndCropsOnlyItsLongerSide) {
    const engine::Node& camera = context_.tree().backgroundCamera();
    // orthographicSize is half the height of the view, so it is doubled here; the width then
    // follows from the shape of the reference screen.
    const float viewHeight = camera.camera()->orthographicSize * 2;
    const engine::Vec2 reference = context_.screen().referenceSize();
    const float viewWidth = viewHeight * reference.x / reference.y;
    // A wide picture and a tall one: the smallest scale that leaves no border.
    for (const char* picture : {"UI/bottom_bar", "Backgrounds/background02"}) {
        SCOPED_TRACE(picture);
        zunder::BackgroundData entry;
        entry.Id = "background99";
        entry.Image = picture;
        entry.Selected = true;
        // With a single, selected entry in the list, SetBackgroundImage has no other picture to
        // choose.
        controller().backgrounds().dataList = {entry};
        controller().SetBackgroundImage();
        const engine::Node& background = *scene().nodes().background;
        const engine::Vec2 size = background.sprite()->WorldSize();
        ASSERT_GT(size.x, 0);
        const float scale = background.localScale().x;
        EXPECT_GE(size.x * scale, viewWidth - 1e-3f);
        EXPECT_GE(size.y * scale, viewHeight - 1e-3f);
        // Covering both sides is not enough, as a far too large scale would pass too. One side has
        // to match the view exactly, which makes this the smallest scale that covers it.
        EXPECT_TRUE(std::abs(size.x * scale - viewWidth) < 1e-3f ||
                    std::abs(size.y * scale - viewHeight) < 1e-3f);
    }
}

TEST_F(GameStartTest, TheGameBarStandsWhereTheSceneDataPutsIt) {
    const zunder::GameSceneData shipped = zunder::GameScene::LoadSceneData();
    zunder::GameSceneData moved = shipped;
    // The edits go through this reference into the moved copy, so the shipped data stays as the
    // first of the two rounds below.
    ui::LayoutElement& bar = *moved.layouts.Find("panelGame");
    bar.Find("topBar/btnPause")->portrait.place = {-200, -10};
    bar.Find("topBar/btnPause")->portrait.size = {100, 90};
    bar.Find("topBar/timePanel/lbTime")->portrait.size.x = 150;
    bar.Find("topBar/panelStar/lbStar")->fontSize = 30;
    // Both rounds compare the scene with the data it was started from. A position or size fixed in
    // code could agree with the shipped values but would fail against the moved ones.
    for (const zunder::GameSceneData& data : {shipped, moved}) {
        StartScene(data);
        const zunder::GameSceneNodes& n = scene().nodes();
        const ui::LayoutElement& game = *data.layouts.Find("panelGame");
        const ui::LayoutPlacement& wanted = game.Find("topBar/btnPause")->portrait;
        const engine::Rect pause = engine::Canvas::BoundsInCanvas(*n.btnPause);
        const engine::Rect top = engine::Canvas::BoundsInCanvas(*n.btnPause->parent());
        // A place is the distance from the parent's centre to the element's centre, so both
        // middles are worked out first. In the moved round the button has to stand 200 left of the
        // bar's middle and 10 off it vertically.
        EXPECT_FLOAT_EQ(pause.x + pause.w / 2 - (top.x + top.w / 2), wanted.place.x);
        EXPECT_FLOAT_EQ(pause.y + pause.h / 2 - (top.y + top.h / 2), wanted.place.y);
        EXPECT_FLOAT_EQ(pause.w, wanted.size.x);
        EXPECT_FLOAT_EQ(engine::Canvas::BoundsInCanvas(*n.lbTime).w,
                        game.Find("topBar/timePanel/lbTime")->portrait.size.x);
        EXPECT_FLOAT_EQ(n.lbStar->label()->fontSize(),
                        game.Find("topBar/panelStar/lbStar")->fontSize);
    }
}

TEST_F(GameStartTest, MusicStartsAfterTheLayoutOnlyWhenItIsOn) {
    EXPECT_TRUE(Game().settings().musicEnable);
    EXPECT_TRUE(Game().sound().IsPlayingBgMusic());
    EXPECT_NE(audio().MusicPath().find("background_music"), std::string::npos);

    // The sound manager outlives the scene, so music from the first start could still be playing
    // after the second. Stopping it first makes the last check speak for the new scene alone.
    Game().sound().StopBackgroundMusic();
    Game().settings().musicEnable = false;
    StartScene();
    EXPECT_FALSE(Game().sound().IsPlayingBgMusic());
}

TEST_F(GameStartTest, TheRunFetchesTheMusicListFromItsAddress) {
    EXPECT_EQ(zunder::GameScene::LoadSceneData().MusicListUrl,
              "file://resources/Music/music_list.json")
        << "the shipped scene names the list that comes with the game";
    EXPECT_TRUE(Game().sound().musicDataList.has_value());
    // Another address, as --music-list gives it.
    const std::string url = "https://music.test/list.json";
    auto& http = static_cast<engine::ScriptedHttp&>(context_.http());
    // The reply is registered before the new run begins, so that it is waiting when the run asks
    // for the list.
    http.RespondText(url, R"({"dataList":[{"id":"song1","title":"One"}]})");
    NewRun({url});
    StartScene();
    ASSERT_TRUE(Game().sound().musicDataList.has_value());
    EXPECT_EQ(Game().sound().musicDataList->dataList.at(0).id, "song1");
}

TEST_F(GameStartTest, PlayDealsTheFirstLevelAndAWonOneLeadsToTheNext) {
    PressPlay();
    LevelController& c = controller();
    EXPECT_FALSE(scene().nodes().panelHome->activeSelf());
    EXPECT_TRUE(scene().nodes().panelGame->activeSelf());
    EXPECT_EQ(c.session().currentGameIndex, 0);
    EXPECT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
    const zunder::GameLevel& first = c.session().catalogue.gameLevels[0];
    EXPECT_EQ(Board().TotalColumn, first.totalColumn);
    EXPECT_EQ(Board().TotalRow, first.totalRow);
    EXPECT_TRUE(c.cameraFit().worldStarIcon->activeSelf());
    // The click has to be the first sound recorded, ahead of any that the deal makes.
    EXPECT_EQ(TakeSounds().front(), "button_click");

    EXPECT_TRUE(scene().nodes().timePanel->activeSelf());

    // A won level always has the stars of its matches, all of them counted here.
    c.session().starCollected = c.session().starCounter = 12;
    // The win is declared directly, with the tiles still on the board, which is why the star
    // counts had to be set by hand first.
    c.OnGameFinished();
    EXPECT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_FINISHED);
    // The level's complete moment, then the chest.
    Frames(110);
    EXPECT_TRUE(scene().levelEnd().chest().IsShown());
    // Time mode is switched off here so that the next scene, which takes its mode from the
    // settings, hides the time panel that the first deal showed.
    Game().settings().timeMode = false;
    Game().settings().SaveGameSettings();
    // The game closes over the chest; Play in the next run deals the next level.
    StartScene();
    PressPlay();
    LevelController& next = controller();
    // The new scene has a fresh session, so index 1 can only come from progress recorded when the
    // first level was won.
    EXPECT_EQ(next.session().currentGameIndex, 1);
    EXPECT_FALSE(scene().nodes().timePanel->activeSelf());
    EXPECT_EQ(Board().TotalRow, next.session().catalogue.gameLevels[1].totalRow);
}

TEST_F(GameStartTest, APlayInTheFirstFramesDealsWhereTheBoardWillBe) {
    // StartScene normally runs four frames before a test goes on. Here Play comes after 0, 1, 2 or
    // 3 of them, when the layout may not have settled yet.
    for (int framesBeforePlay = 0; framesBeforePlay < 4; ++framesBeforePlay) {
        SCOPED_TRACE(framesBeforePlay);
        StartScene(std::nullopt, framesBeforePlay);
        PressPlay();
        Frames(4);
        LevelController& c = controller();
        ASSERT_NE(c.session().gameBoard(), nullptr);
        for (const auto& entry : *c.session().objectKeyIndexes())
            for (const auto& tile : entry.tiles) {
                // The drawn node is compared with the position stored in the tile. If the board
                // moved after the deal and only one of them followed, taps and lines would miss
                // the pictures.
                const engine::Vec3 drawn = c.deal().NodeOf(*tile)->WorldPosition();
                ASSERT_NEAR(drawn.x, tile->position.x, 1e-4);
                ASSERT_NEAR(drawn.y, tile->position.y, 1e-4);
            }
        const engine::Vec2 centre =
            context_.WorldToCanvas(scene().nodes().boardTransform->WorldPosition());
        // The expected height depends on the space left for the board: with a remainHeight of 1000
        // it is 1280 - 500 - 96 - 11 = 673, and 10 more of remainHeight lowers it by 5.
        EXPECT_NEAR(centre.y, 640 + 640 - c.cameraFit().remainHeight / 2 - 96 - 11, 1.0);
    }
}

TEST_F(GameStartTest, ToastsShowTheirTextForTheirTimeEach) {
    controller().ShowToast("first", 1.0);
    controller().ShowToast("second", 2.0);
    Frames(1);
    ASSERT_EQ(ToastCount(), 2);
    EXPECT_EQ(scene().nodes().panelToastParent->Child(0)->Find("lbToast")->label()->text(),
              "first");
    EXPECT_FLOAT_EQ(scene().nodes().panelToastParent->Child(0)->image()->color().a, 0.8f);
    // 62 frames have now passed, a little over one second at 60 a second, so the first toast is
    // gone. After 60 more the second has had its two seconds too; the times run side by side, not
    // one after the other.
    Frames(61);
    EXPECT_EQ(ToastCount(), 1);
    Frames(60);
    EXPECT_EQ(ToastCount(), 0);
}

TEST_F(GameStartTest, TheDeveloperFieldDealsAnyLevelByNumber) {
    zunder::GameSceneData data = zunder::GameScene::LoadSceneData();
    data.TestLevel = true;
    StartScene(data);
    LevelController& c = controller();
    ASSERT_TRUE(scene().nodes().tfTestLevel->activeSelf());
    const int levels = static_cast<int>(c.session().catalogue.gameLevels.size());
    engine::Label& text = *scene().nodes().tfTestLevel->Find("Text")->label();
    // No digits, nothing at all, one below the first level, a number with a letter after it, and
    // one past the last level: each has to be refused whole, so "3x" must not be taken as 3.
    for (const std::string& bad : {std::string("abc"), std::string(""), std::string("0"),
                                   std::string("3x"), std::to_string(levels + 1)}) {
        text.SetText(bad);
        PressPlay();
        EXPECT_EQ(c.session().playField, nullptr) << bad;
        ASSERT_GE(ToastCount(), 1) << bad;
        // Toasts from earlier rounds can still be showing, so the newest is taken, which is the
        // last child.
        const engine::Node& toast = *scene().nodes().panelToastParent->Child(
            scene().nodes().panelToastParent->ChildCount() - 1);
        EXPECT_EQ(toast.Find("lbToast")->label()->text(), "Invalid level number");
    }
    // The field counts from 1 and the session from 0, so the highest valid entry gives the index
    // levels - 1.
    text.SetText(std::to_string(levels));
    PressPlay();
    EXPECT_EQ(c.session().currentGameIndex, levels - 1);
    EXPECT_EQ(Board().TotalColumn, c.session().catalogue.gameLevels.back().totalColumn);
    EXPECT_FALSE(scene().nodes().panelHome->activeSelf());
}

TEST_F(GameStartTest, AnUndealableLevelIsRefusedAloneWhenItIsDealt) {
    const auto levels = zunder::GameLevelDataList::Parse(R"({"gameLevels": [
        {"number": 7, "totalRow": 4, "totalColumn": 4, "itemRepeat": 2, "limitTime": 100},
        {"number": 8, "totalRow": 3, "totalColumn": 3, "itemRepeat": 2, "limitTime": 100},
        {"number": 9, "totalRow": 4, "totalColumn": 6, "itemRepeat": 2, "limitTime": 100}]})");
    ASSERT_TRUE(levels) << "one undealable level refuses the whole catalogue";
    ASSERT_EQ(levels->gameLevels.size(), 3u);
    zunder::GameSceneData data = zunder::GameScene::LoadSceneData();
    data.TestLevel = true;
    StartScene(data);
    LevelController& c = controller();
    // The catalogue is replaced after the scene has started, because starting it loads the game's
    // own.
    c.session().catalogue = *levels;
    engine::Label& field = *scene().nodes().tfTestLevel->Find("Text")->label();

    // The field takes a place in the list, not the level's own number: 2 picks the second entry,
    // and the log then names it as level 8.
    field.SetText("2");
    PressPlay();
    EXPECT_EQ(c.session().playField, nullptr);
    EXPECT_TRUE(engine::Log::Contains("level 8 cannot be dealt"));
    ASSERT_EQ(ToastCount(), 1);
    EXPECT_EQ(scene().nodes().panelToastParent->Child(0)->Find("lbToast")->label()->text(),
              "THIS LEVEL CANNOT BE PLAYED!!!");
    EXPECT_TRUE(scene().nodes().panelHome->activeSelf());
    EXPECT_FALSE(scene().nodes().panelGame->activeSelf());

    // The levels on both sides of the refused one are dealt, the later one first, to show that the
    // refusal left nothing behind that blocks a deal.
    for (int number : {3, 1}) {
        field.SetText(std::to_string(number));
        PressPlay();
        EXPECT_EQ(c.session().currentGameIndex, number - 1);
        EXPECT_EQ(Board().TotalColumn, levels->gameLevels[number - 1u].totalColumn);
        EXPECT_TRUE(scene().nodes().panelGame->activeSelf());
        // Play is pressed from the home panel, so the round goes back there before the next one.
        c.OnButtonHomeClicked();
        Frames(2);
    }
}

TEST_F(GameStartTest, TheShippedCatalogueCanBeDealtFromEveryPictureSet) {
    LevelController& c = controller();
    int mostKinds = 0;
    for (const zunder::GameLevel& level : c.session().catalogue.gameLevels) {
        // Tiles leave the board two at a time, so an odd number of cells would strand one.
        EXPECT_EQ(level.Cells() % 2, 0) << level.number;
        mostKinds = std::max(mostKinds, level.Kinds());
    }
    for (const zunder::TexturePack& pack : c.texturePacks().packs) {
        const auto info =
            zunder::PackInfo::Parse(context_.resources().Text(pack.Textures).value_or(""), "");
        ASSERT_TRUE(info) << pack.Textures;
        // Each kind in a level needs its own picture, so the level with the most kinds sets the
        // least a pack may hold. A 16 x 8 level with 4 tiles to a kind would need 32.
        EXPECT_GE(static_cast<int>(info->paths.size()), mostKinds) << pack.Textures;
    }
}

}  // namespace
