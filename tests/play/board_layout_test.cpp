/*
 * Checks with worked sums how large an orthographic camera must be to show a board, and how a
 * portrait canvas is split around that board. Pixels become world units at 100 to one, and the
 * camera size is half the height of the view, hence the factors 0.5 and 200.
 */
#include "play/board_layout.h"

#include <gtest/gtest.h>

namespace {

using zunder::BoardLayout;
using zunder::CanvasMeasure;

// As the sums below use it: cell 100, gap 10, margin 20 at both ends, 4 default columns.
constexpr BoardLayout kLayout{100, 10, 20, 4};

TEST(BoardLayout, FirstFitShowsTheDefaultColumnsAcross) {
    // 4 x 100 + 3 x 10 + 2 x 20 = 470 pixels across a 720 x 1280 screen.
    EXPECT_FLOAT_EQ(kLayout.FirstOrthographicSize(720, 1280), 4.7f * 1280 / 720 * 0.5f);
    // One step is a cell plus a gap: 110 pixels, or 1.1 units.
    EXPECT_FLOAT_EQ(kLayout.ShiftOneCellDistance(), 1.1f);
}

// Fitted by height, the view widens to 720 x 1350 / 908, about 1070 pixels, so that the 908 free
// pixels cover 1350 of board; the size is then about 9.52.
TEST(BoardLayout, FitsByHeightWhenTheBoardIsTallerThanTheFreeArea) {
    // 4 x 12: W = 470, H = 1350; 470 / 1350 < 720 / 908.
    EXPECT_FLOAT_EQ(kLayout.FitOrthographicSize(4, 12, 720, 908, 720, 1280),
                    720.0f * 1350 / 908 * 1280 / 720 / 200);
    // 8 x 5: W = 910, H = 580: wide, so the width fills the screen.
    EXPECT_FLOAT_EQ(kLayout.FitOrthographicSize(8, 5, 720, 908, 720, 1280),
                    9.1f * 1280 / 720 * 0.5f);
}

TEST(BoardLayout, NarrowBoardsAreFittedAsIfTheyHadFourColumns) {
    // Two and three rows are fitted by width, 6 and 12 by height (6 rows: 470 / 690 is below 720 /
    // 908).
    for (int rows : {2, 3, 6, 12}) {
        EXPECT_FLOAT_EQ(kLayout.FitOrthographicSize(3, rows, 720, 908, 720, 1280),
                        kLayout.FitOrthographicSize(4, rows, 720, 908, 720, 1280));
        EXPECT_FLOAT_EQ(kLayout.FitOrthographicSize(2, rows, 720, 908, 720, 1280),
                        kLayout.FitOrthographicSize(4, rows, 720, 908, 720, 1280));
    }
}

TEST(CanvasMeasure, TallScreensGetTheTallerTopBar) {
    struct Case {
        float screenW, screenH;
        float remainHeight, topBar, topGap;
    };
    // 720 x 1280 is 0.5625 (tall); 900 x 1200 is 0.75; 0.71 itself counts as wide.
    const Case cases[] = {{720, 1280, 1280 - 394, 96, 11},
                          {900, 1200, 1280 - 372, 48, 4},
                          {710, 1000, 1280 - 372, 48, 4}};
    for (const Case& c : cases) {
        const CanvasMeasure m = CanvasMeasure::Of(c.screenW, c.screenH, 720, 1280);
        EXPECT_FLOAT_EQ(m.remainHeight, c.remainHeight);
        EXPECT_FLOAT_EQ(m.topBar, c.topBar);
        EXPECT_FLOAT_EQ(m.topGap, c.topGap);
        EXPECT_FLOAT_EQ(m.remainWidth, 720);
        // For 720 x 1280 this is 640 - 443 - 96 - 11 = 90.
        EXPECT_FLOAT_EQ(m.boardCentreY, 640 - c.remainHeight / 2 - c.topBar - c.topGap);
    }
}

}  // namespace
