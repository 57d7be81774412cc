// The software 16-colour screen and the drawing operations the charts use.
//
// Every operation is handed the canvas it draws on: the screen and the
// drawing state (colour, line style, fill, text settings, viewport, current
// position) it reads and changes.  The raster holds no screen of its own.
//
// Coordinates are pixels relative to the current viewport's top-left corner,
// y grows downwards, and every corner given to a primitive is inclusive.
// Everything outside the viewport (when clipping is on) or outside the screen
// is clipped; no operation ever writes outside the framebuffer.  Drawing never
// fails: a degenerate shape is a no-op.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// One colour number 0..15 a pixel, row by row.  Colour numbers become RGB only
// when the screen is presented or written as a PNG.
struct Screen {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

enum class LineStyle : std::uint8_t { Solid, Dotted };
enum class Bar3dTop : std::uint8_t { No, Yes };
enum class HorizontalJustify : std::uint8_t { Left, Centre, Right };
enum class VerticalJustify : std::uint8_t { Bottom, Centre, Top };
enum class Clipping : std::uint8_t { Off, On };

struct Viewport {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    Clipping clipping = Clipping::On;
};

// The settings every drawing routine reads; each routine sets what it needs
// and leaves its settings in force, unless it says otherwise.
struct GraphicsState {
    int colour = 15;
    int fillColour = 15;
    LineStyle lineStyle = LineStyle::Solid;
    int thickness = 1;
    HorizontalJustify horizontal = HorizontalJustify::Left;
    VerticalJustify vertical = VerticalJustify::Top;
    Viewport viewport;
    int currentX = 0;  // the current position, viewport-relative
    int currentY = 0;
};

// What drawing is handed: the screen it draws on and the state it draws
// with.  The run owns one (initGraphics, graphics.h, sizes it); a test or a
// tool may make its own of any size.
struct Canvas {
    Screen screen;
    GraphicsState state;
};

// Keeps the drawing state of a canvas and puts it back when it goes out of
// scope, for a routine that draws at an arbitrary moment and must leave the
// state as it found it.
class SavedDrawingState {
public:
    explicit SavedDrawingState(Canvas& canvas) : canvas_(canvas), saved_(canvas.state) {}
    ~SavedDrawingState() { canvas_.state = saved_; }
    SavedDrawingState(const SavedDrawingState&) = delete;
    SavedDrawingState& operator=(const SavedDrawingState&) = delete;

private:
    Canvas& canvas_;
    GraphicsState saved_;
};

// Makes the canvas a blank screen of the given size and puts every setting
// back to its initial value: colour 15, solid fill in 15, solid lines of
// thickness 1, left and top text justification, the whole screen as
// viewport with clipping, current position (0, 0).
void resetCanvas(Canvas& canvas, int width, int height);

// Vertical radius of a circle or pie of horizontal radius r, scaled so that it
// looks round on a 4:3 display (r itself on 640x480, about 0.73 r on 640x350).
int aspectRadiusY(const Canvas& canvas, int r);

void setColour(Canvas& canvas, int colour);      // the drawing colour, 0..15 (taken mod 16)
int getColour(const Canvas& canvas);
void setFillColour(Canvas& canvas, int colour);  // solid fill in that colour (taken mod 16)
// Thickness 3 draws thick lines; any other value draws them one pixel wide.
void setLineStyle(Canvas& canvas, LineStyle style, int thickness);
void setTextJustify(Canvas& canvas, HorizontalJustify horizontal, VerticalJustify vertical);

// The viewport in screen coordinates; resets the current position to (0, 0).
// A viewport with right < left or bottom < top clips everything away.
void setViewport(Canvas& canvas, int left, int top, int right, int bottom, Clipping clipping);
// Fills the viewport (the part of it on the screen, whatever the clipping)
// with colour 0 and moves the current position to (0, 0).
void clearViewport(Canvas& canvas);

void moveTo(Canvas& canvas, int x, int y);
// Line from the current position to (x, y) in the drawing colour and line
// style; the current position becomes (x, y).
void lineTo(Canvas& canvas, int x, int y);
// Line between two points, both end points drawn; does not move the current
// position.  A dotted line steps the mask 0xCCCC along its walk from the first
// point, bit 15 first, a set bit drawing.  Thickness 3 also paints the two
// neighbours of each walk point across the major direction.
void drawLine(Canvas& canvas, int x1, int y1, int x2, int y2);
// Outline of the rectangle with these inclusive corners, in the line style.
void drawRectangle(Canvas& canvas, int left, int top, int right, int bottom);
// Filled rectangle in the fill colour, no outline.
void fillBar(Canvas& canvas, int left, int top, int right, int bottom);
// One bar of fillBars: inclusive corners in viewport coordinates, in any
// order, and the colour it is filled with (taken mod 16).
struct FilledBar {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::uint8_t colour = 0;
};
// What fillBars keeps from one call to the next, so a redraw allocates
// nothing new.  Its contents are the painter's own.
struct BarFillScratch {
    struct ColumnBar {
        int top;
        int bottom;
        std::uint8_t colour;
    };
    struct RowSpan {
        int top;
        int bottom;
    };
    std::vector<FilledBar> clipped;  // the bars in screen coordinates, clipped
    std::vector<int> columnStart;
    std::vector<ColumnBar> byColumn;
    std::vector<int> columnTop;
    std::vector<int> columnBottom;
    std::vector<int> columnFill;
    std::vector<int> nextFree;
    std::vector<RowSpan> claimed;
};
// Many filled bars, each pixel written once: the same pixels as filling the
// bars one after the other (as fillBar does, each in its own colour), but a
// pixel under several bars is written by the last of them only.  Clipped as
// fillBar is.  Charts with more bars than columns paint most pixels many
// times over otherwise.
void fillBars(Canvas& canvas, const std::vector<FilledBar>& bars, BarFillScratch& scratch);
// Three-dimensional bar: the front face filled and outlined in the drawing
// colour and line style, its side (and with Bar3dTop::Yes its top) face drawn
// as an outline `depth` pixels to the right and depth * 3 / 4 up.  A depth of
// 0 or less gives just the outlined front.
void drawBar3d(Canvas& canvas, int left, int top, int right, int bottom, int depth, Bar3dTop top3d);
// Circle outline around (x, y), horizontal radius r, aspect-scaled vertically,
// in the drawing colour; never dotted; thickness 3 adds the outlines one pixel
// inside and outside.  Radius 0 is one pixel; a negative radius or one over
// 32767 draws nothing.
void drawCircle(Canvas& canvas, int x, int y, int radius);
// Pie slice from startAngle to endAngle, whole degrees counter-clockwise from
// 3 o'clock: filled with the fill colour, outlined (arc and both radii) in the
// drawing colour, solid and one pixel wide.  An end below the start counts
// from the next turn (90..0 is three quarters); a sweep of 360 or more is a
// whole disc; equal angles draw just the one radius.  Radii as for circles.
void drawPieSlice(Canvas& canvas, int x, int y, int startAngle, int endAngle, int radius);
// Fills the 4-connected region around (x, y) with the fill colour, up to
// pixels of the border colour, within the clip rectangle.  Does nothing when
// (x, y) is itself of the border colour or is clipped.
void floodFill(Canvas& canvas, int x, int y, int borderColour);
// Viewport-relative and clipped like drawing: getPixel reads 0 and putPixel
// writes nothing outside the viewport (with clipping on) or the screen.
int getPixel(const Canvas& canvas, int x, int y);
void putPixel(Canvas& canvas, int x, int y, int colour);  // colour taken mod 16
// Text in the 8x8 font at (x, y) in the drawing colour, placed by the
// justification in force: Left puts its first column at x, Right its last,
// Centre its column width/2 at x; Top puts its first row at y, Bottom its
// last, Centre its row 4 at y.  Only the glyphs' set pixels are drawn; the
// background stays.  Does not move the current position.  The text is
// UTF-8: each character (platform/utf8.h) is one glyph 8 pixels wide, and
// one the font lacks, or a byte that is no UTF-8, is drawn as "?".
void drawText(Canvas& canvas, int x, int y, std::string_view text);
int textWidth(std::string_view text);  // 8 pixels a character, not a byte
