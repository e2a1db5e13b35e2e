#pragma once

namespace zunder {

// The board's measures in picture pixels (100 to a world unit), set with the scene.
struct BoardLayout {
    int tileSize = 100;
    int spacing = 0;
    int horizontalPadding = 0;
    // Columns the first camera fit assumes, before any level is dealt.
    int defaultMaxColumn = 4;
    // Narrow boards are fitted as if they had this many columns.
    static constexpr int kMinFitColumns = 4;

    // World distance between the centres of neighbouring cells.
    float ShiftOneCellDistance() const;
    // Half the visible height, in world units, that shows defaultMaxColumn columns across.
    float FirstOrthographicSize(float screenWidth, float screenHeight) const;
    // Half the visible height that fits a board of that size into the free area of the
    // canvas between the bars: by its height when it is the taller in proportion, else by
    // its width across the whole screen.
    float FitOrthographicSize(int totalColumn, int totalRow, float remainWidth, float remainHeight,
                              float screenWidth, float screenHeight) const;
    // The same for a canvas that fills the window: the board, padding included, as large as
    // the free area holds it (canvas units; the canvas is canvasHeight tall).
    float FitInArea(int totalColumn, int totalRow, float remainWidth, float remainHeight,
                    float canvasHeight) const;
};

// The free area of the canvas between the top and bottom bars, measured once the canvas
// has its size. Coordinates are canvas units with the origin at the content's centre.
struct CanvasMeasure {
    float remainWidth = 0;
    float remainHeight = 0;
    float topBar = 0;
    float topGap = 0;
    // The vertical centre of the board's area.
    float boardCentreY = 0;

    // Tall screens (narrower than 0.71) have a taller top bar.
    static CanvasMeasure Of(float screenWidth, float screenHeight, float contentWidth,
                            float contentHeight);
};

}  // namespace zunder
