/*
 * Checks the welcome art by its numbers and its pixels: motion curves and layout functions are
 * called directly, while painted pieces go through `render` into an image whose pixels are read
 * with `pixelAt` and compared by `expectNear`, often against a colour worked out by `blend`. Time
 * reaches the art as a plain number, so a test can stand at any moment without waiting. The
 * keyboard pieces also carry state between calls: key and pointer events change the playground,
 * and the keys art shows them once its springs have settled.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>

#include "fakes/TestApplication.h"
#include "platform/core/ManualExecutor.h"
#include "welcome/WelcomeArtView.h"
#include "welcome/art/WelcomeKeyCap.h"
#include "welcome/art/WelcomeKeyboardPlayground.h"
#include "welcome/art/WelcomeTheme.h"
#include "welcome/art/DriftingScreen.h"
#include "welcome/art/MirovanAppIcon.h"
#include "welcome/art/WelcomeHelloArt.h"
#include "welcome/art/WelcomeKeysArt.h"
#include "welcome/art/WelcomeMotion.h"
#include "welcome/art/WelcomePresentArt.h"
#include "welcome/art/WelcomeRecordArt.h"

namespace mirovan {
namespace {

// A transparent picture of `size` points at pixel ratio 1 with `draw` painted on it.
template <typename Draw>
QImage render(QSize size, Draw draw, QColor background = Qt::transparent) {
    // Qt needs a GUI application before text can be painted, and the key caps and pages draw some,
    // so it is ensured here instead of in each test.
    apptest::ensureApplication();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

// The colour of the pixel whose area holds `point`, unpremultiplied.
QColor pixelAt(const QImage& image, QPointF point) {
    // A plain cast would round towards zero and read -0.5 as pixel 0; floor gives -1. A point on a
    // whole number belongs to the pixel that starts there, so 38 and 38.5 both read row 38.
    return image.pixelColor(static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y())));
}

// Alpha is compared too, and `blend` returns opaque colours, so a test that expects a blended
// colour needs an opaque background or opaque art under the probed point.
void expectNear(const QColor& actual, const QColor& expected, int tolerance, const char* what) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << what;
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << what;
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << what;
    EXPECT_NEAR(actual.alpha(), expected.alpha(), tolerance) << what;
}

// `over` at `opacity` over the opaque `under`.
QColor blend(QColor over, double opacity, QColor under) {
    // Each channel is rounded to the nearest integer: black at 0.18 over white gives 255 * 0.82 =
    // 209.1, so 209.
    const auto mixed = [&](int a, int b) { return static_cast<int>(std::lround(a * opacity + b * (1 - opacity))); };
    return {mixed(over.red(), under.red()), mixed(over.green(), under.green()), mixed(over.blue(), under.blue())};
}

TEST(WelcomeMotionTest, PulsesRiseAndFallOverTheirPeriodAtAnyTime) {
    const std::array<std::pair<double, double>, 5> cases{{{0, 0}, {1, 0.5}, {2, 1}, {3, 0.5}, {4, 0}}};
    for (const auto& [time, expected] : cases) {
        EXPECT_NEAR(smoothPulse(time, 4), expected, 1e-12) << time;
        // Forty seconds are ten whole periods of 4, so the pulse must repeat exactly. This catches
        // a remainder that turns negative for times below zero.
        EXPECT_NEAR(smoothPulse(time - 40, 4), expected, 1e-12) << "before the reference date, " << time;
    }
    EXPECT_NEAR(smoothPulse(-1.3, 4), smoothPulse(2.7, 4), 1e-12);
    // The phase must wrap into [0, 1) for negative times as well: -0.5 in a period of 3.6 is the
    // same moment as 3.1, about 0.86 of the way through.
    EXPECT_GE(loopPhase(-0.5, 3.6), 0);
    EXPECT_LT(loopPhase(-0.5, 3.6), 1);
}

TEST(WelcomeMotionTest, KeyframesEaseBetweenKeysJumpAtDoubledKeysAndHoldAtTheEnds) {
    // Two keys at time 1 make a jump. At exactly 1 the earlier key's 10 holds, and the next
    // stretch runs from 20 to 30, so 1.5 gives 25. Times before 0 or after 2 keep the end values.
    const std::array<Keyframe, 4> track{{{0, 0}, {1, 10}, {1, 20}, {2, 30}}};
    const struct {
        double time;
        double value;
    } cases[] = {{-5, 0}, {0, 0}, {0.5, 5}, {1, 10}, {1.5, 25}, {2, 30}, {7, 30}};
    for (const auto& [time, value] : cases)
        EXPECT_NEAR(keyframeValue(track, time), value, 1e-12) << time;
    EXPECT_NEAR(keyframeValue(track, 1.000001), 20, 1e-3) << "just after a doubled key the curve starts from the later one";
    // An empty track yields 0 and a single key yields its own value at any time, so neither needs
    // a special case at the caller.
    EXPECT_EQ(keyframeValue({}, 3), 0);
    EXPECT_EQ(keyframeValue(std::array<Keyframe, 1>{{{5, 7}}}, 0), 7);
    // The present art's loop, at the moments its description names.
    EXPECT_NEAR(keyframeValue(WelcomePresentArt::kZoomTrack, 0.5), 1, 1e-12);
    // The press curve peaks at 1.5 here and has come down to half of that by 0.77.
    EXPECT_NEAR(keyframeValue(WelcomePresentArt::kPressTrack, 0.5), 1.5, 1e-12);
    EXPECT_NEAR(keyframeValue(WelcomePresentArt::kPressTrack, 0.77), 0.75, 1e-12);
    EXPECT_NEAR(keyframeValue(WelcomePresentArt::kZoomTrack, 0.77), 0.7085, 1e-3);
}

TEST(DriftingScreenTest, BlobsGlideBetweenTheirPosesAndOnlyThreeAreDrawn) {
    const QSizeF screen(100, 200);
    const QColor colour(Qt::red);
    const struct {
        double time;
        QPointF blobOne;
    } cases[] = {
        {0, {-40, -24}}, {-3, {-40, -24}}, {9, {-40 + 21.6, -24 + 12}}, {18, {-40, -24}}, {4.5, {-40 + 10.8, -24 + 6}}};
    // Blob one rests at (-40, -24) up to time 0, reaches its far pose 21.6 right and 12 down at 9,
    // and is back at 18. Halfway out, at 4.5, easing gives exactly half the shift, 10.8 and 6.
    for (const auto& [time, expected] : cases) {
        const auto blobs = DriftingScreen{Qt::white, {colour, colour}, time, 16}.layout(screen);
        ASSERT_EQ(blobs.size(), 2u);
        EXPECT_NEAR(blobs[0].rect.x(), expected.x(), 1e-9) << time;
        EXPECT_NEAR(blobs[0].rect.y(), expected.y(), 1e-9) << time;
        EXPECT_EQ(blobs[0].rect.size(), QSizeF(120, 120));
    }
    // Four colours go in and three blobs come out, so the fourth colour has no effect on the
    // layout.
    const auto three = DriftingScreen{Qt::white, {colour, colour, colour, colour}, 0, 16}.layout(screen);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].rect.topLeft(), QPointF(-20, 132));
    EXPECT_DOUBLE_EQ(three[1].opacity, 0.9);
}

TEST(DriftingScreenTest, TheBlurredPictureStaysInsideTheScreen) {
    const QImage image = render(QSize(100, 100), [](QPainter& painter) {
        DriftingScreen{QColor(0, 0, 255), {QColor(255, 0, 0), QColor(0, 255, 0)}, 3, 4}.paint(painter,
                                                                                             QRectF(20, 20, 60, 60));
    });
    // The screen covers columns 20 to 79, so 19 and 81 lie outside it. Column 20 is the first
    // inside, where the blur mixes in the emptiness beyond the edge and leaves the pixel partly
    // transparent.
    EXPECT_EQ(pixelAt(image, {19, 50}).alpha(), 0) << "nothing spills past the clip";
    EXPECT_EQ(pixelAt(image, {81, 50}).alpha(), 0);
    EXPECT_EQ(pixelAt(image, {50, 50}).alpha(), 255);
    EXPECT_LT(pixelAt(image, {20.5, 50}).alpha(), 200) << "the edges fade";
}

TEST(MirovanAppIconTest, DrawsTheDesignGridAtAnySize) {
    const QColor background(20, 21, 25);
    const QColor bars(244, 242, 236);
    for (const double side : {kAppIconGrid, kAppIconGrid / 2}) {
        // Probes are written in grid units and scaled to the drawn size, so one list serves both
        // passes: (62, 76) is read at (31, 38) when the icon is half as large.
        const double s = side / kAppIconGrid;
        const QImage image = render(QSize(245, 245), [&](QPainter& painter) {
            paintMirovanAppIcon(painter, QRectF(0, 0, side, side));
        });
        const auto at = [&](double x, double y) { return pixelAt(image, QPointF(x * s, y * s)); };
        EXPECT_EQ(at(3, 3).alpha(), 0) << "the corner outside the rounded square, at " << side;
        EXPECT_EQ(at(238, 238).alpha(), 0);
        expectNear(at(10, 120), background, 1, "background");
        expectNear(at(62, 76), bars, 1, "left bar");
        expectNear(at(120.7, 160), bars, 1, "stem");
        expectNear(at(kAppIconDotX, kAppIconDotY), WelcomeTheme::accent(), 1, "dot");
        // The ring straddles 30.18 units: at 30.18 it lies over the right bar at 45 %.
        expectNear(at(kAppIconDotX + 30.18, kAppIconDotY), blend(WelcomeTheme::accent(), 0.45, bars), 4, "ring");
        expectNear(at(kAppIconDotX + 22, kAppIconDotY), background, 2, "between the dot and the ring");
    }
}

TEST(WelcomeKeyCapTest, APressedCapSinksOntoItsSideAndTakesTheAccentBorder) {
    apptest::ensureApplication();
    const WelcomeTheme& theme = WelcomeTheme::light();
    EXPECT_EQ(WelcomeKeyCap::size(QStringLiteral("Z")), QSizeF(28, 28));
    EXPECT_EQ(WelcomeKeyCap::size(QStringLiteral("\u21E7")), QSizeF(28, 28));
    // Longer labels widen the cap beyond the 28-point square that a single character gets. Only a
    // lower bound is checked, since text width depends on the font in use.
    EXPECT_GE(WelcomeKeyCap::size(QStringLiteral("Return")).width(), 28 + 12);
    const auto cap = [&](bool pressed) {
        return render(
            QSize(60, 60),
            [&](QPainter& painter) {
                WelcomeKeyCap::paint(painter, {10, 10}, QStringLiteral("Z"), pressed, pressed ? 1 : 0, theme, theme.text);
            },
            Qt::white);
    };
    const QImage raised = cap(false);
    const QImage pressed = cap(true);
    // Under a raised key its side shows; a pressed key sits on it, its border there.
    expectNear(pixelAt(raised, {24, 38.5}), blend(Qt::black, 0.18, Qt::white), 3, "the raised key's side");
    // The cap's face spans 10 to 38 when raised and 11.5 to 39.5 when pressed. Row 38 therefore
    // lies just below the raised face, but wholly within the pressed cap's 1.5-point bottom
    // border.
    expectNear(pixelAt(pressed, {24, 38.5}), WelcomeTheme::accent(), 3, "the pressed key's lower border");
    // The border, 0.5 of hair raised, 1.5 of accent pressed (the face moved 1.5 down).
    expectNear(pixelAt(pressed, {10.7, 25.5}), WelcomeTheme::accent(), 3, "pressed border");
    // Half a point of hair covers only half of column 10, so the pixel stays light; the pressed
    // border fills that column completely.
    EXPECT_GT(pixelAt(raised, {10.7, 25.5}).red(), 200) << "the raised border is a faint hair";
}

class WelcomeKeysArtTest : public ::testing::Test {
protected:
    // The order of these members matters: each is constructed from the one above it, and they are
    // destroyed in reverse, so the art goes before the playground and the playground before the
    // clock.
    ManualExecutor clock;
    WelcomeKeyboardPlayground playground{clock};
    WelcomeKeysArt art{playground};

    // The art at `t`, its springs settled.
    QImage settled(double t) {
        // The art keeps its spring state between paints. This first picture is thrown away; it
        // lets the art take in the current keys, and the second, five seconds later, shows the
        // springs at rest.
        render(QSize(746, 310), [&](QPainter& painter) { art.paint(painter, WelcomeTheme::light(), t - 5); });
        return render(QSize(746, 310), [&](QPainter& painter) { art.paint(painter, WelcomeTheme::light(), t); });
    }
};

TEST_F(WelcomeKeysArtTest, TheZoomScalesThePhoneAboutTheAnchorInItsOwnBox) {
    // The phone's offset is scaled along with its size. Unzoomed it is 104 by 226 at (128, 14), so
    // x is 128 * 1.8 - 0.5 * 104 * 0.8 = 188.8 and y is 14 * 1.8 - 0.42 * 226 * 0.8 = -50.736.
    const QRectF zoomed = WelcomeKeysArt::phoneRect({0.5, 0.42}, 1.8, 0);
    EXPECT_NEAR(zoomed.x(), 188.8, 1e-9);
    EXPECT_NEAR(zoomed.y(), -50.736, 1e-9);
    EXPECT_NEAR(zoomed.width(), 187.2, 1e-9);
    EXPECT_NEAR(zoomed.height(), 406.8, 1e-9);
    EXPECT_EQ(WelcomeKeysArt::phoneRect({0.3, 0.9}, 1, 1).topLeft(), QPointF(128, 40)) << "hidden: 26 points down";

    // Still mode anchors at (0.5, 0.4): the zoomed phone's left edge lands at 188.8, so
    // its dark body shows where the plain phone showed its screen.
    const QPointF stage = WelcomeKeysArt::kMiniStage.topLeft();
    // This has to be read before the key goes down. The plain phone spans 128 to 232 across the
    // stage, so 192.5 falls on its screen; once zoomed, the same point is only 3.7 inside the left
    // edge.
    const QColor screenSide = pixelAt(settled(0), stage + QPointF(192.5, 127));
    playground.keyDown("z", true);
    const QImage still = settled(0);
    expectNear(pixelAt(still, stage + QPointF(192.5, 127)), QColor(11, 11, 12), 3, "the zoomed phone's body");
    EXPECT_GT(screenSide.red(), 150) << "unzoomed, the phone's warm screen is there";
    expectNear(pixelAt(still, stage + QPointF(150, 127)), pixelAt(settled(0), stage + QPointF(150, 127)), 0,
               "left of the phone, the backdrop");
}

TEST_F(WelcomeKeysArtTest, ThePointerDrivesTheFocusAndTheIdleDotDriftsWithinItsRange) {
    // The pointer is given in the art's points and stored as a fraction of the miniature: 90 of
    // 360 across is 0.25 and 127 of 254 down is 0.5.
    art.pointerMoved(QPointF(40 + 90, 30 + 127));
    ASSERT_TRUE(playground.hover.get());
    EXPECT_DOUBLE_EQ(playground.hover.get()->x, 0.25);
    EXPECT_DOUBLE_EQ(playground.hover.get()->y, 0.5);
    // A hovering pointer wins over the drift whatever the time; only without one does `focus`
    // depend on its second argument.
    EXPECT_EQ(WelcomeKeysArt::focus(QPointF(0.25, 0.5), 3), QPointF(0.25, 0.5));
    art.pointerMoved(QPointF(420, 127));
    EXPECT_FALSE(playground.hover.get()) << "outside the miniature";
    double minX = 1, maxX = 0, minY = 1, maxY = 0;
    // The run is long and its steps are fine enough to come within 0.001 of both extremes on each
    // axis. The drift is centred on (0.5, 0.42) and swings 0.09 sideways and 0.22 up and down.
    for (double t = 0; t < 200; t += 0.05) {
        const QPointF drift = WelcomeKeysArt::focus(std::nullopt, t);
        minX = std::min(minX, drift.x()), maxX = std::max(maxX, drift.x());
        minY = std::min(minY, drift.y()), maxY = std::max(maxY, drift.y());
    }
    EXPECT_NEAR(minX, 0.41, 1e-3);
    EXPECT_NEAR(maxX, 0.59, 1e-3);
    EXPECT_NEAR(minY, 0.20, 1e-3);
    EXPECT_NEAR(maxY, 0.64, 1e-3);
}

TEST_F(WelcomeKeysArtTest, OnlyTheRowWhoseKeysAreHeldLights) {
    const auto capBorder = [](const QImage& image, int row, int cap) {
        // Caps are 32 points apart and rows 44. The probe is halfway down a 28-point cap, moved by
        // the 1.5 a pressed cap sinks, and in the first pixel column of its border. Rows count
        // from 0 here but from 1 in the messages.
        return pixelAt(image, QPointF(436 + 32 * cap + 0.7, 52 + 44 * row + 14 + 1.5));
    };
    playground.keyDown("z", true);  // ⇧Z
    const QImage shifted = settled(0);
    expectNear(capBorder(shifted, 1, 0), WelcomeTheme::accent(), 4, "row 2, the Shift cap");
    expectNear(capBorder(shifted, 1, 1), WelcomeTheme::accent(), 4, "row 2, the Z cap");
    EXPECT_GT(capBorder(shifted, 0, 0).green(), 200) << "row 1 stays dark for ⇧Z";
    // Z must be released first, or its row would still be lit when the H row is checked.
    playground.keyUp("z");
    playground.keyDown("h", false);
    const QImage hidden = settled(0);
    expectNear(capBorder(hidden, 2, 0), WelcomeTheme::accent(), 4, "row 3");
    EXPECT_GT(capBorder(hidden, 1, 0).green(), 200);
}

TEST(WelcomeHelloArtTest, TheIconBobsSixPointsAndTheDotSitsOnTheIconsDot) {
    const QPointF dot = WelcomeHelloArt::dotCentre();
    EXPECT_NEAR(dot.x(), 297 + 74.998136, 1e-5);
    EXPECT_NEAR(dot.y(), 72 + 47.328981, 1e-5);
    const auto at = [](double t) {
        return render(QSize(746, 310), [t](QPainter& painter) { WelcomeHelloArt::paint(painter, WelcomeTheme::light(), t); },
                      Qt::white);
    };
    const QImage rest = at(0);
    expectNear(pixelAt(rest, dot), WelcomeTheme::accent(), 2, "the dot at rest");
    // The dot's radius is 11, so 9.5 below its centre is still accent at rest. After rising 6 it
    // ends 5 below the old centre, and the same pixel shows the icon's background.
    expectNear(pixelAt(rest, dot + QPointF(0, 9.5)), WelcomeTheme::accent(), 2, "the 22-point dot's lower part");
    const QImage risen = at(3);  // bob = 1: 6 points up
    expectNear(pixelAt(risen, dot + QPointF(0, -6)), WelcomeTheme::accent(), 2, "the risen dot");
    expectNear(pixelAt(risen, dot + QPointF(0, 9.5)), QColor(20, 21, 25), 2, "the icon's ground below the risen dot");
}

// The pixels the icon's cover names are the icon's alone, whatever lies under them: at
// any ratio, in either theme, at rest and risen.
TEST(WelcomeHelloArtTest, TheIconHidesEveryPixelOfItsCover) {
    apptest::ensureApplication();
    for (const double ratio : {1.0, 1.25, 1.5, 2.0})
        for (const WelcomeTheme* theme : {&WelcomeTheme::light(), &WelcomeTheme::darkTheme()})
            for (const double t : {0.0, 1.7, 3.0}) {
                SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", dark " << theme->dark << ", at " << t);
                RoundedPixels cover;
                // The same icon is painted over black and over white: a pixel that lets anything
                // through differs between the two. The cover is fetched with the live painter
                // because its columns are compared in device pixels.
                const auto over = [&](QColor under) {
                    // Fractional ratios are rounded to whole pixels: at 1.25 the picture is 933 by
                    // 388, not 932.5 by 387.5.
                    QImage image((QSizeF(746, 310) * ratio).toSize(), QImage::Format_RGB32);
                    image.setDevicePixelRatio(ratio);
                    image.fill(under);
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    cover = WelcomeHelloArt::iconCover(painter, t);
                    WelcomeHelloArt::paintIconOverRings(painter, *theme, t);
                    return image;
                };
                const QImage onBlack = over(Qt::black);
                const QImage onWhite = over(Qt::white);
                // Counting guards against an empty cover, which would pass the comparison without
                // testing anything. At ratio 1 more than 19125 pixels must have been compared.
                int covered = 0;
                for (int y = 0; y < onBlack.height(); ++y) {
                    // Both ends are inclusive and may lie outside the picture, hence the clamping.
                    // A row whose first column is past its last adds nothing.
                    const auto [first, last] = cover.columns(y);
                    for (int x = std::max(0, first); x <= std::min(last, onBlack.width() - 1); ++x) {
                        ++covered;
                        ASSERT_EQ(onBlack.pixel(x, y), onWhite.pixel(x, y)) << "at " << x << "," << y;
                    }
                }
                // Most of the 150-point icon.
                EXPECT_GT(covered, 0.85 * 150 * 150 * ratio * ratio);
            }
}

TEST(WelcomePresentArtTest, TheLensOpensOverThePhoneWhileTheKeyIsHeld) {
    const auto at = [](double t) {
        return render(QSize(746, 310),
                      [t](QPainter& painter) { WelcomePresentArt::paint(painter, WelcomeTheme::light(), t); }, Qt::white);
    };
    // At the lens's centre: the middle of its gradient under the large white circle at 62 %.
    const QColor open = blend(Qt::white, 0.62, QColor(216, 144, 179));
    // The blend comes to about (240, 213, 226), since white contributes 158.1 to each channel and
    // the gradient 38 % of its own value.
    expectNear(pixelAt(at(2.25), {518, 146}), open, 4, "the open lens");
    const QColor shut = pixelAt(at(0), {518, 146});
    EXPECT_GT(std::abs(shut.green() - open.green()) + std::abs(shut.blue() - open.blue()), 20) << "no lens at p = 0";
}

TEST(WelcomeArtViewTest, NoPageDrawsIntoThePageCardsRoundedCorners) {
    // The view draws the art unclipped on the strength of this.
    ManualExecutor clock;
    WelcomeKeyboardPlayground playground(clock);
    WelcomeKeysArt keys(playground);
    QPainterPath card;
    // The card reaches 2 points beyond the art on each side. Its corner arc, centred at (8, 8)
    // with radius 10, crosses the art's top edge at x = 2, so blocks of 4 by 4 pixels hold all
    // that it cuts off.
    card.addRoundedRect(QRectF(-2, -2, 750, 314), 10, 10);
    for (const WelcomePage page : {WelcomePage::hello, WelcomePage::present, WelcomePage::keys, WelcomePage::record}) {
        for (double t = 0; t < 14; t += 0.9) {
            const QImage image = render(QSize(746, 310), [&](QPainter& painter) {
                WelcomeArtView::paintPage(painter, page, WelcomeTheme::light(), t, keys);
            });
            for (const QPoint corner : {QPoint(0, 0), QPoint(742, 0), QPoint(0, 306), QPoint(742, 306)}) {
                for (int y = corner.y(); y < corner.y() + 4; ++y)
                    for (int x = corner.x(); x < corner.x() + 4; ++x)
                        if (!card.contains(QRectF(x, y, 1, 1))) {
                            // The picture starts transparent, so any alpha at all means that the
                            // page painted there.
                            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0)
                                << static_cast<int>(page) << " at " << x << "," << y;
                        }
            }
        }
    }
}

TEST(WelcomeRecordArtTest, ThePlayheadSweepsThePanelEverySevenSeconds) {
    const WelcomeTheme& theme = WelcomeTheme::light();
    EXPECT_DOUBLE_EQ(WelcomeRecordArt::playheadX(0), 13.16);
    // Just short of 7 is used because at 7 the sweep starts again from 13.16.
    EXPECT_NEAR(WelcomeRecordArt::playheadX(7 - 1e-9), 692.84, 1e-6);
    const auto at = [&](double t) {
        return render(QSize(746, 310), [&](QPainter& painter) { WelcomeRecordArt::paint(painter, theme, t); }, Qt::white);
    };
    const QImage start = at(0);
    const QImage middle = at(3.5);
    const double head = WelcomeRecordArt::kPanel.left() + 13.16 + 5;
    // Halfway between 13.16 and 692.84 is 353, which is 708 * 0.5 - 1; the added 5 moves the probe
    // from the head's left edge into its body.
    const double headMiddle = WelcomeRecordArt::kPanel.left() + 708 * 0.5 - 1 + 5;
    const double y = WelcomeRecordArt::kPanel.top() + 6 + 5;
    expectNear(pixelAt(start, {head, y}), theme.blue, 1, "the head at the start");
    expectNear(pixelAt(middle, {headMiddle, y}), theme.blue, 1, "the head halfway");
    EXPECT_GT(pixelAt(middle, {head, y}).red(), 100) << "the head has left the start";
}

}  // namespace
}  // namespace mirovan
