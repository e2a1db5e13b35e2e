/*
 * Drives the game through a virtual SDL controller, so that button presses and stick movements
 * travel the same way as those of a real pad: SDL, then the Gamepads poll, then the input, then
 * the scene. Step keeps that order by polling before each frame, and the helpers for pressing,
 * leaning and picking are built on it. The pad has to be plugged in and polled once before its
 * joystick can be used. The tests cover the board cursor, panels, rumble, boosters and unplugging
 * during play.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/gamepads.h"
#include "play/board_cursor.h"
#include "play/game_scene_fixture.h"
#include "ui/panel_settings_controller.h"
#include "ui/shell_panels.h"

namespace {

// The game played with SDL's virtual controller: no device needed. Its raw buttons and
// axes are SDL's controller buttons and axes in order, as every bit of both masks is set.
class GamepadTest : public GameSceneTest {
  protected:
    void SetUp() override {
        auto pads = engine::Gamepads::Open();
        ASSERT_NE(pads, nullptr);
        // The context takes ownership two lines below, so this plain pointer is kept for polling
        // and is valid only as long as the context holds the pads.
        pads_ = pads.get();
        device_ = &device();
        context_.SetGamepads(std::move(pads));
        Plug();
        Deal(Level(4, 4, 2));
        TakeSounds();
    }
    // The virtual device holds a pointer to rumbles_, a member of this test, so it is detached
    // before the test object goes away.
    void TearDown() override { Unplug(); }

    static int Rumbled(void* count, Uint16, Uint16) {
        ++*static_cast<int*>(count);
        return 0;
    }
    void Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit for each button: shifting 1 up by the count and taking 1 away sets all the bits
        // below. With the six axes of the next mask this gives 64 - 1 = 63.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Virtual pad";
        desc.userdata = &rumbles_;
        desc.Rumble = &Rumbled;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        // A device index can shift when devices come and go, while the instance ID stays with the
        // device, so the ID is what is kept.
        instance_ = SDL_JoystickGetDeviceInstanceID(index);
        // The poll in this step lets the game open the new pad. SDL finds a joystick by its
        // instance ID only once it is open, so the lookup has to come after.
        Step();
        joystick_ = SDL_JoystickFromInstanceID(instance_);
        ASSERT_NE(joystick_, nullptr);
    }
    // Does nothing without a plugged pad, so TearDown may follow a test that has already
    // unplugged. Detaching needs the current device index, which is looked up again from the
    // instance ID, and the last step lets the game hear of the removal.
    void Unplug() {
        if (!joystick_) return;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
        joystick_ = nullptr;
        Step();
    }
    // One frame, the pad's events first, as the game's loop takes them.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            pads_->Poll(context_.input(), clock().RealSeconds() + 1.0 / 60);
            Frames(1);
        }
    }
    // Press and release fall in separate frames, so the game sees the button go down and come up;
    // without the second half the next press would be no change.
    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick_, button, 1);
        Step();
        SDL_JoystickSetVirtualButton(joystick_, button, 0);
        Step();
    }
    void Lean(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
        Step();
        SDL_JoystickSetVirtualAxis(joystick_, axis, 0);
        Step();
    }
    // Walks the board cursor there with the d-pad (the first press shows it in the
    // middle), then presses A.
    void Pick(const board::Cell& cell) {
        if (!CursorAt()) Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
        // Columns are walked first, then rows, with up raising the row. A 4 x 4 board needs at
        // most 6 steps, so the limit of 32 only ends a walk whose cursor is stuck, and the check
        // after the loop reports it.
        for (int guard = 0; guard < 32 && *CursorAt() != cell.CellIndex; ++guard) {
            const board::Cell& at = CellOf(*CursorAt());
            if (at.Column < cell.Column)
                Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
            else if (at.Column > cell.Column)
                Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
            else if (at.Row < cell.Row)
                Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
            else
                Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        ASSERT_EQ(CursorAt(), cell.CellIndex);
        Press(SDL_CONTROLLER_BUTTON_A);
    }
    // Empty while the cursor is hidden, so callers test it before reading a cell from it.
    std::optional<int> CursorAt() {
        return static_cast<zunder::GameScene*>(context_.scene())->cursor()->cellIndex();
    }
    const board::Cell& CellOf(int index) {
        for (int c = 0; c < Board().TotalColumn; ++c)
            for (int r = 0; r < Board().TotalRow; ++r)
                if (CellAt(c, r).CellIndex == index) return CellAt(c, r);
        throw std::runtime_error("no such cell");
    }

    ui::ShellPanels& shell() { return scene().shell(); }

    engine::Gamepads* pads_ = nullptr;
    engine::HeadlessDevice* device_ = nullptr;
    SDL_JoystickID instance_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    int rumbles_ = 0;
};

TEST_F(GamepadTest, ThePadMatchesAPairPausesAndClosesAPanel) {
    EXPECT_EQ(context_.gamepadCount(), 1);
    const int tiles = TileCount();
    const board::PairMatch pair = FirstPair();
    Pick(*pair.minCell);
    EXPECT_EQ(controller().session().pickedCell, pair.minCell);
    Pick(*pair.maxCell);
    // Gives the match a second to play out before the tiles are counted.
    Step(60);
    EXPECT_EQ(TileCount(), tiles - 2);

    // The left stick walks the cursor too, one cell a lean.
    const int before = *CursorAt();
    // Leans left unless the cursor stands in column 0, where it leans right, so there is a
    // neighbouring cell to move to.
    Lean(SDL_CONTROLLER_AXIS_LEFTX, CursorAt() && CellOf(before).Column > 0 ? -30000 : 30000);
    EXPECT_NE(*CursorAt(), before);

    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(scene().nodes().panelHome->activeSelf());
    EXPECT_FALSE(CursorAt());

    shell().OnButtonSettingsClicked();
    Step(30);
    ASSERT_TRUE(shell().settingsPanel().IsShown());
    // On a panel the d-pad walks its buttons, and B closes it.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_NE(context_.input().focusedButton(), nullptr);
    const std::string first = context_.input().focusedButton()->name();
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_NE(context_.input().focusedButton()->name(), first);
    Press(SDL_CONTROLLER_BUTTON_B);
    Step(30);
    EXPECT_FALSE(shell().settingsPanel().IsShown());
}

TEST_F(GamepadTest, TheVibrationSwitchDrivesTheRumble) {
    const board::Cell& cell = CellAt(1, 1);
    Pick(cell);
    Press(SDL_CONTROLLER_BUTTON_A);  // the same tile again: refused
    EXPECT_EQ(device_->Vibrations(), 1);
    EXPECT_EQ(rumbles_, 1);
    EXPECT_EQ(pads_->rumbling(), 1);

    settings().vibraEnable = false;
    // Pressed twice so that a refusal is certain: if the earlier one dropped the pick, the first
    // press picks the tile again and the second is refused.
    Press(SDL_CONTROLLER_BUTTON_A);
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(rumbles_, 1);
}

TEST_F(GamepadTest, TheShouldersFireTheBoostersOnlyWhileTheBarTakesTaps) {
    settings().totalHint = 3;
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    Step(30);
    EXPECT_EQ(settings().totalHint, 2);
    // Start leaves the game for the home panel, so the same shoulder button must now spend nothing
    // and the count stays at 2.
    Press(SDL_CONTROLLER_BUTTON_START);
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    Step(30);
    EXPECT_EQ(settings().totalHint, 2);
}

TEST_F(GamepadTest, PadsComeAndGoWhileTheGameRuns) {
    EXPECT_EQ(context_.gamepadCount(), 1);
    Unplug();
    EXPECT_EQ(context_.gamepadCount(), 0);
    Plug();
    EXPECT_EQ(context_.gamepadCount(), 1);
    // The count alone would not show that the new pad is heard, so a press has to bring up the
    // cursor.
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_TRUE(CursorAt());
}

}  // namespace
