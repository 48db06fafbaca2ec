// Recorded drawing lists painted whole and in bands of rows on several threads: the same pixels as
// drawing straight onto the canvas, for every kind of call and pen; the map of which layer painted
// each pixel last; the row extents a drag frame puts back; and the band pool's rounds of jobs.
#include <atomic>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/band_pool.h"
#include "platform/raster_canvas.h"
#include "platform/raster_shapes.h"
#include "pixel_picture.h"

namespace {

// 233 is prime, so any split into more than one band and fewer than 233 leaves bands of unequal
// height.
constexpr int W = 301;
constexpr int H = 233;

// The first pixel where two bitmaps differ, or "" when none does.
std::string firstDifference(const Bitmap& a, const Bitmap& b) {
    // This has to come first: the loops take their limits from a alone and would read outside a
    // smaller b.
    if (a.width() != b.width() || a.height() != b.height()) return "sizes differ";
    // Whole 32-bit pixels are compared, top byte included, and the scan runs row by row, so the
    // text names the leftmost difference of the topmost differing row.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.constScanLine(y)[x] != b.constScanLine(y)[x])
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

// Many calls of every kind with seeded coordinates, some far off the bitmap.
void drawScene(Canvas& canvas, const Bitmap& picture) {
    // The generator is local and its seed fixed, so each run of drawScene issues the same calls;
    // every comparison below rests on that. The distributions may give other numbers with another
    // standard library, so tests compare two drawings of the scene and hold no fixed picture of
    // it.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> x(-60, W + 60), y(-60, H + 60), colour(0, 0xFFFFFF), size(1, 90);
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dot, PenStyle::DashDot, PenStyle::Clear};
    const int widths[] = {1, 1, 3, 5};
    for (int i = 0; i < 240; ++i) {
        // The style moves on once every four calls, so one kind of call meets all four styles over
        // 48 calls: the rectangles at i = 2, 14, 26 and 38 get styles[0], [3], [2] and [1].
        canvas.setPen({static_cast<Colour>(colour(random)), widths[i % 4], styles[(i / 4) % 4]});
        canvas.setBrush({static_cast<Colour>(colour(random)), i % 5 == 0 ? BrushStyle::Clear : BrushStyle::Solid});
        canvas.setBackgroundMode(i % 3 == 0 ? BackgroundMode::Transparent : BackgroundMode::Opaque);
        canvas.setBackgroundColour(static_cast<Colour>(colour(random)));
        // All three numbers are drawn for each kind, even where s goes unused. Adding, removing or
        // reordering a draw changes everything the scene paints after it.
        const int left = x(random), top = y(random), s = size(random);
        switch (i % 12) {
        case 0:
            canvas.moveTo(left, top);
            canvas.lineTo(x(random), y(random));
            canvas.lineTo(x(random), y(random));  // the pattern carries on
            break;
        case 1: canvas.polyline({{left, top}, {x(random), y(random)}, {x(random), y(random)}}); break;
        case 2: canvas.rectangle(left, top, left + s, top + s / 2 + 1); break;
        case 3: canvas.ellipse(left, top, left + s, top + s + i % 7); break;
        case 4: canvas.ellipse(left, top, left + 3 + 2 * (i % 3), top + 3 + 2 * (i % 3)); break;  // point discs
        case 5: canvas.arc(left, top, left + s, top + s, x(random), y(random), x(random), y(random)); break;
        case 6: canvas.pie(left, top, left + s, top + s, x(random), y(random), x(random), y(random)); break;
        case 7: canvas.polygon({{left, top}, {x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}}); break;
        case 8: canvas.patBlt(left, top, s, s / 3 + 1); break;
        case 9: canvas.setPixel(left, top, static_cast<Colour>(colour(random))); break;
        case 10:
            canvas.setFont({"Arial", 8 + i % 9, static_cast<Colour>(colour(random)), i % 2 == 0, i % 4 == 1});
            canvas.textOut(left, top, "Texto " + std::to_string(i));
            break;
        case 11:
            if (i % 3 == 0) canvas.draw(left, top, picture);
            else if (i % 3 == 1) canvas.stretchDraw(left + s, top, left, top + s, picture);  // mirrored
            else canvas.bitBlt(left, top, s, s, picture, 2, 3, i % 2 ? RasterOp::And : RasterOp::Or);
            break;
        }
    }
    // Lines cut from very far away, as infinite lines are.
    canvas.setPen({Blue, 1, PenStyle::Dot});
    // The line still crosses the bitmap: its midpoint is x = 0, y = 38.5 and it falls about one
    // row for every two columns, leaving the right side near row 188. The horizontal distance is
    // 2^30, which fits an int, but twice that no longer does.
    canvas.moveTo(-(1 << 29), -(1 << 28));
    canvas.lineTo(1 << 29, (1 << 28) + 77);
}

// The sides differ and the speckles change colour with x and y, so a swapped axis, a mirrored copy
// or an offset by one shows up as a pixel difference. The largest components are 22 * 10 = 220 and
// 16 * 12 = 192, both within a byte.
Bitmap smallPicture() {
    Bitmap b(23, 17, Green);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            if ((x + y) % 3 == 0) b.setPixel(x, y, rgbColour(x * 10, y * 12, 90));
    return b;
}

// The scene is painted three ways: directly as the reference, from a recorded list as a whole, and
// from that same list in bands. One list serves all the paintings, so painting must leave it
// unchanged.
TEST(BandPainting, GivesThePixelsOfDrawingStraightOntoTheCanvas) {
    const Bitmap image = smallPicture();
    Bitmap direct(W, H, ColourWhite);
    {
        RasterCanvas canvas(direct);
        drawScene(canvas, image);
    }
    Bitmap recorded(W, H, ColourWhite);
    RasterCanvas recorder(recorded);
    DrawingList list;
    recorder.startRecording(list);
    drawScene(recorder, image);
    recorder.stopRecording();
    // Checked before the list is painted anywhere: the corner is still white, so the calls went
    // into the list and not onto the bitmap behind the recorder.
    EXPECT_EQ(picture(recorded, 0, 0, 4, 4), "....\n....\n....\n....\n");  // nothing painted while recording
    ASSERT_GT(list.calls.size(), 200u);

    Bitmap whole(W, H, ColourWhite);
    RasterCanvas(whole).paintList(list, {});
    EXPECT_EQ(firstDifference(whole, direct), "");

    // A fresh white bitmap for each thread count, so pixels left by an earlier pass cannot hide a
    // band that was skipped.
    for (int threads : {1, 3, 8}) {
        BandPool pool(threads);
        Bitmap banded(W, H, ColourWhite);
        RasterCanvas::paintListInBands(banded, CanvasKind::Other, list, pool, {});
        EXPECT_EQ(firstDifference(banded, direct), "") << threads << " threads";
    }
}

TEST(BandPainting, PaintingWhileRecordingGivesThePixelsOfDrawingStraight) {
    const Bitmap image = smallPicture();
    Bitmap direct(W, H, ColourWhite);
    {
        RasterCanvas canvas(direct);
        drawScene(canvas, image);
    }
    // Kept outside both loops, so the nine runs share the segments; calls left in one by an
    // earlier run must not show up in the next picture.
    std::vector<std::unique_ptr<DrawingList>> segments;
    for (int threads : {1, 3, 8}) {
        BandPool pool(threads);
        // One call a list, a few, and more than the scene has.
        for (std::size_t segmentCalls : {std::size_t{1}, std::size_t{7}, std::size_t{5000}}) {
            Bitmap streamed(W, H, ColourWhite);
            RasterCanvas recorder(streamed);
            // The recorder belongs to the same bitmap that the bands paint. The callback issues
            // the drawing calls, which are cut into lists of segmentCalls while the pool paints.
            RasterCanvas::recordAndPaintInBands(recorder, streamed, CanvasKind::Other, pool, segments,
                                                [&] { drawScene(recorder, image); }, segmentCalls);
            EXPECT_FALSE(recorder.recording());
            EXPECT_EQ(firstDifference(streamed, direct), "") << threads << " threads, " << segmentCalls;
        }
    }
}

// A blit from the picture itself must see everything drawn before it, and a dotted line drawn
// across it carries its pattern on.
void drawSelfCopy(Canvas& canvas, const Bitmap& self) {
    // The copy reads columns 10 to 129 from row 140 down, where the disc has just been drawn, and
    // puts it 140 columns right and 140 rows up, at about (160, 10) to (230, 80). Copied too
    // early, the disc would be missing there; copied too late, it would bring along part of the
    // green frame, whose left edge at x = 100 crosses the source.
    canvas.setPen({Blue, 1, PenStyle::Dot});
    canvas.moveTo(0, 5);
    canvas.lineTo(W - 1, H - 7);
    canvas.setBrush({Red, BrushStyle::Solid});
    canvas.ellipse(20, 150, 90, 220);
    canvas.bitBlt(150, 0, 120, 120, self, 10, 140, RasterOp::Copy);
    canvas.lineTo(3, H - 1);  // the pattern goes on from the first line
    canvas.setPen({Green, 3, PenStyle::Solid});
    canvas.rectangle(100, 100, 200, 180);
}

// Each drawing copies from the bitmap it is painting, so the source changes during the run. The
// limit of 100 keeps all the calls in one list, where the order must hold inside the list; a limit
// of 1 makes it hold between lists.
TEST(BandPainting, PaintingWhileRecordingACopyOfItselfKeepsTheOrder) {
    Bitmap direct(W, H, ColourWhite);
    {
        RasterCanvas canvas(direct);
        drawSelfCopy(canvas, direct);
    }
    BandPool pool(4);
    std::vector<std::unique_ptr<DrawingList>> segments;
    for (std::size_t segmentCalls : {std::size_t{1}, std::size_t{2}, std::size_t{100}}) {
        Bitmap streamed(W, H, ColourWhite);
        RasterCanvas recorder(streamed);
        RasterCanvas::recordAndPaintInBands(recorder, streamed, CanvasKind::Other, pool, segments,
                                            [&] { drawSelfCopy(recorder, streamed); }, segmentCalls);
        EXPECT_EQ(firstDifference(streamed, direct), "") << segmentCalls;
    }
}

// Forty blocks at eight calls a list fill several lists before the callback throws, so the
// exception arrives with work already handed out. It must reach the caller with its own type, and
// the recorder and pool must both be usable afterwards.
TEST(BandPainting, AFailedRecordingStopsTheBandsAndThrows) {
    BandPool pool(4);
    std::vector<std::unique_ptr<DrawingList>> segments;
    Bitmap target(W, H, ColourWhite);
    RasterCanvas recorder(target);
    EXPECT_THROW(RasterCanvas::recordAndPaintInBands(recorder, target, CanvasKind::Other, pool, segments, [&] {
        recorder.setBrush({Red, BrushStyle::Solid});
        for (int i = 0; i < 40; ++i) recorder.patBlt(i, i, 5, 5);
        throw std::runtime_error("drawing");
    }, 8), std::runtime_error);
    EXPECT_FALSE(recorder.recording());
    recorder.patBlt(0, 0, 2, 2);  // paints again, no list left behind
    EXPECT_EQ(target.pixel(0, 0), Red);
    std::atomic<int> ran = 0;
    // The same pool takes a new round, which would hang or lose jobs if the failed one had left
    // its threads busy.
    pool.run(6, [&](int) { ran.fetch_add(1); });
    EXPECT_EQ(ran.load(), 6);
}

// The recording layer is a state of the canvas that marks the calls made after it, so one layer
// can come back later. The second line and the box share one green; only the map can tell them
// apart.
TEST(BandPainting, MapsEachPixelToTheLayerThatPaintedItLast) {
    Bitmap target(60, 80, ColourWhite);
    RasterCanvas canvas(target);
    DrawingList list;
    canvas.startRecording(list);
    canvas.setRecordingLayer(0);
    canvas.setBrush({Red, BrushStyle::Solid});
    canvas.patBlt(0, 0, 60, 80);  // the background: never in the map
    canvas.setRecordingLayer(1);
    canvas.setPen({Blue, 1, PenStyle::Solid});
    canvas.moveTo(0, 40);
    // The end pixel is left out, so ending at 60 is what fills columns 0 to 59.
    canvas.lineTo(60, 40);
    canvas.setRecordingLayer(2);
    canvas.setPen({Green, 1, PenStyle::Solid});
    canvas.setBrush({Green, BrushStyle::Solid});
    canvas.rectangle(10, 35, 20, 45);
    canvas.setRecordingLayer(1);
    canvas.moveTo(15, 0);
    canvas.lineTo(15, 80);  // over the box: layer 1 painted those pixels last
    canvas.stopRecording();

    BandPool pool(4);
    // Starts black, so a pixel that no layer from 1 up has painted reads as 0.
    Bitmap map(60, 80, ColourBlack);
    RasterCanvas::PaintFilter filter;
    filter.fromLayer = 1;
    filter.layerAsColour = true;
    RasterCanvas::paintListInBands(map, CanvasKind::Other, list, pool, filter);
    // Reads bits 16 to 23 of the stored pixel, its red component, and so drops the opaque 0xFF in
    // the top byte.
    auto layer = [&](int x, int y) { return static_cast<int>((map.constScanLine(y)[x] >> 16) & 0xFF); };
    EXPECT_EQ(layer(5, 5), 0);
    EXPECT_EQ(layer(5, 40), 1);
    EXPECT_EQ(layer(12, 38), 2);
    EXPECT_EQ(layer(15, 38), 1);
    EXPECT_EQ(layer(15, 70), 1);
}

// The check goes one way: each changed pixel must lie within its row's extents, which may be wider
// than what was painted. Too narrow an extent would leave pixels behind when a drag frame is put
// back.
TEST(BandPainting, RowExtentsHoldEveryPixelWritten) {
    Bitmap target(80, 60, ColourWhite);
    RasterCanvas canvas(target);
    RowExtents touched;
    // One entry for each of the bitmap's 60 rows; an empty row is one whose left lies beyond its
    // right.
    touched.reset(60);
    canvas.setTouched(&touched);
    canvas.setPen({ColourBlack, 1, PenStyle::Dot});
    canvas.moveTo(3, 2);
    canvas.lineTo(70, 50);
    canvas.setPen({Red, 3, PenStyle::Solid});
    canvas.setBrush({Blue, BrushStyle::Solid});
    canvas.ellipse(40, 5, 60, 25);
    canvas.setTouched(nullptr);
    ASSERT_TRUE(touched.any);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            if (target.pixel(x, y) != ColourWhite) {
                EXPECT_GE(x, touched.left[static_cast<std::size_t>(y)]) << x << "," << y;
                EXPECT_LE(x, touched.right[static_cast<std::size_t>(y)]) << x << "," << y;
            }
    EXPECT_GT(touched.left[59], touched.right[59]);  // an untouched row stays empty
}

TEST(BandPool, RunsEveryJobOnceARoundAndAgain) {
    BandPool pool(5);
    EXPECT_EQ(pool.threads(), 5);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::atomic<int>> runs(37);
        // The job writes through references to locals of this round, so run may return only when
        // every job has finished. 37 jobs on 5 threads cannot be shared out evenly.
        pool.run(37, [&](int job) { runs[static_cast<std::size_t>(job)].fetch_add(1); });
        for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << round << " " << i;
    }
    // A round of no jobs returns without calling the function.
    pool.run(0, [](int) { FAIL(); });
    // A job that throws: the others still run, the caller gets the exception, the pool goes on.
    std::atomic<int> ran = 0;
    EXPECT_THROW(pool.run(12, [&](int job) {
        ran.fetch_add(1);
        if (job == 5) throw std::runtime_error("band");
    }), std::runtime_error);
    // All twelve are counted although job 5 threw, so the exception is held back until the round
    // is over.
    EXPECT_EQ(ran.load(), 12);
    pool.run(3, [&](int) { ran.fetch_add(1); });
    EXPECT_EQ(ran.load(), 15);
}

}  // namespace
