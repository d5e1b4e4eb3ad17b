// The player's own controls, painted offscreen and driven with synthesized mouse and wheel
// events; where the look is the behaviour, the pixels of the painted control are checked.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <stdexcept>

#include "WidgetTestApp.h"
#include "controls/OutlinedText.h"
#include "controls/VxPanel.h"
#include "controls/VxTrackBar.h"
#include "controls/XPControls.h"
#include "controls/XPThemes.h"
#include "controls/vxButton.h"

namespace qv {
namespace {

using test::Snapshot;
using test::WaitFor;

// Registers the shared widget application environment once for the whole binary. gtest takes
// ownership of the environment, and the returned pointer is kept only so that the call runs during
// static initialisation, before any test.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new test::WidgetApp);

// Builds a solid picture of one colour. Used as a state picture, a single sampled pixel then tells
// which picture was painted.
QImage Filled(QSize size, QColor color) {
    QImage image(size, QImage::Format_BGR888);
    image.fill(color);
    return image;
}

// Reads one pixel back as a QColor. QColor(QRgb) makes the colour opaque, so comparisons with
// Qt::red and the like hold whether or not the image format has alpha.
QColor At(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// Delivers a synthesized mouse event synchronously through sendEvent, so the next line already
// sees its effect. button is the one that changed; buttons is what is held afterwards. A press
// passes LeftButton twice, a release passes it with nothing held, a drag move passes NoButton with
// LeftButton held, and the defaults make a plain hover at (5,5).
void Send(QWidget& w, QEvent::Type type, QPoint pos = {5, 5}, Qt::MouseButton button = Qt::NoButton,
          Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent e(type, pos, w.mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// Reports the mouse leaving the widget with a bare Leave event; no real cursor is moved.
void Leave(QWidget& w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(&w, &e);
}

// --- TOrtButton ---

class OrtButton : public ::testing::Test {
protected:
    // Each state picture is a different solid colour at the button's 40×24 size: red up, green
    // hot, blue down, yellow disabled. The colour at one point then names the state picture that
    // was painted.
    void SetUp() override {
        button.resize(40, 24);
        button.ImgeUp = Filled(button.size(), Qt::red);
        button.ImgeMouse = Filled(button.size(), Qt::green);
        button.ImgeDown = Filled(button.size(), Qt::blue);
        button.ImgeDisable = Filled(button.size(), Qt::yellow);
    }
    // (20,12) is the middle of the 40×24 button, where a centred image lands; (2,2) is near the
    // top-left corner.
    QColor Centre() { return At(Snapshot(button), 20, 12); }
    QColor Corner() { return At(Snapshot(button), 2, 2); }

    TOrtButton button;
};

TEST_F(OrtButton, ShowsThePictureOfEachStateAsTheMouseMoves) {
    // Turns the custom look on so the state pictures are painted; the next test shows that the
    // default look ignores them.
    button.SetStandardLook(false);
    struct Step {
        std::function<void()> act;
        TButtonState state;
        QColor colour;
    };
    const Step steps[] = {
        {[] {}, bsNormal, Qt::red},
        {[&] { Send(button, QEvent::MouseMove); }, bsMouse, Qt::green},
        {[&] {
             Send(button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
         },
         bsDown, Qt::blue},
        {[&] {
             // The release passes no held buttons. The pointer is still over the button, so the
             // state drops back to hot, not to normal.
             Send(button, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
         },
         bsMouse, Qt::green},
        {[&] { Leave(button); }, bsNormal, Qt::red},
        {[&] { button.setEnabled(false); }, bsDisabled, Qt::yellow},
    };
    // The steps run in order on the one button. Each starts from the state the one before it left,
    // so reordering them changes what every later step expects.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(button.State(), s.state);
        EXPECT_EQ(Corner(), s.colour) << "state " << s.state;
    }
}

TEST_F(OrtButton, WithTheStandardLookPaintsThePlatformsButtonWhateverTheState) {
    // The standard look is left on here, so the red picture set in SetUp must not show. The
    // platform button's corner colour becomes the reference.
    const QColor plain = Corner();
    EXPECT_NE(plain, QColor(Qt::red));
    Send(button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_NE(Corner(), QColor(Qt::blue));
    Send(button, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
    Leave(button);
    // After release and leave, the button is back to its normal state, and the platform paints the
    // same pixels as at first.
    EXPECT_EQ(Corner(), plain);
    // An empty state picture falls back to the plain button too.
    button.SetStandardLook(false);
    // With the custom look on but an empty hot picture, hovering still paints the platform button
    // rather than nothing.
    button.ImgeMouse = QImage();
    Send(button, QEvent::MouseMove);
    EXPECT_EQ(Corner(), plain);
}

TEST_F(OrtButton, AForcedStateStaysUntilCleared) {
    button.SetStandardLook(false);
    // Every following event would normally change the state: the move to hot, the leave to normal,
    // the release to hot. The forced state overrides all three.
    button.SetForcedState(bsDown);
    Send(button, QEvent::MouseMove);
    Leave(button);
    Send(button, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(button.State(), bsDown);
    EXPECT_EQ(Corner(), QColor(Qt::blue));
    button.ClearForcedState();
    // Once the forced state is cleared, the very next move is treated as a hover again.
    Send(button, QEvent::MouseMove);
    EXPECT_EQ(Corner(), QColor(Qt::green));
}

TEST_F(OrtButton, CentresTheImageAndGreysItWhenDisabled) {
    // The two 8×8 images are red and blue, so the sampled colour shows which one was drawn.
    TImageList images(8, 8);
    QPixmap red(8, 8), blue(8, 8);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    images.Add(red);
    images.Add(blue);
    button.SetImageList(&images);
    button.SetImageIndex(0);
    const QImage enabled = Snapshot(button);
    // Centring 8×8 in 40×24 puts the image's top-left pixel at (16,8) and its bottom-right at
    // (23,15). (15,8) is one pixel left of it and must not be red.
    EXPECT_EQ(At(enabled, 16, 8), QColor(Qt::red)); // (40-8)/2, (24-8)/2
    EXPECT_EQ(At(enabled, 23, 15), QColor(Qt::red));
    EXPECT_NE(At(enabled, 15, 8), QColor(Qt::red));

    button.setEnabled(false);
    const QColor greyOwn = At(Snapshot(button), 20, 12);
    // Red and green channels that are equal mark a grey. Pure red drawn ungreyed would have red
    // 255 and green 0.
    EXPECT_EQ(greyOwn.red(), greyOwn.green()) << "the image is not greyed";
    button.SetImageIndexDisable(1);
    const QColor greyOther = At(Snapshot(button), 20, 12);
    EXPECT_EQ(greyOther.red(), greyOther.green());
    EXPECT_NE(greyOther, greyOwn) << "ImageIndexDisable is not the image shown";
    // Only two images exist, so index 7 is out of range and the greyed enabled image must come
    // back.
    button.SetImageIndexDisable(7); // out of range: the enabled image, greyed
    EXPECT_EQ(At(Snapshot(button), 20, 12), greyOwn);
}

// Counts erase calls across one snapshot and lets OnPaint draw a magenta square. The sample at
// (1,1) proves that the handler's painter draws into the button's own picture.
TEST_F(OrtButton, RaisesItsPaintEventsOnTheButtonsPainter) {
    int erased = 0;
    button.OnEraseBkg = [&](TOrtButton*, QPainter&) { ++erased; };
    button.OnPaint = [](TOrtButton*, QPainter& p) { p.fillRect(0, 0, 4, 4, Qt::magenta); };
    const QImage shot = Snapshot(button);
    EXPECT_EQ(erased, 1);
    EXPECT_EQ(At(shot, 1, 1), QColor(Qt::magenta));
}

// --- TVxPanel ---

class VxPanel : public ::testing::Test {
protected:
    // The panel is a child of parent and is deleted with it. Its 40×20 geometry and its blue,
    // white and black colours are what the pixel checks below rely on.
    void SetUp() override {
        parent.resize(100, 60);
        panel = new TVxPanel(&parent);
        panel->setGeometry(10, 10, 40, 20);
        panel->SetColor(Qt::blue);
        panel->SetColorHighLight(Qt::white);
        panel->SetColorShadow(Qt::black);
    }
    QWidget parent;
    TVxPanel* panel = nullptr;
};

TEST_F(VxPanel, IsCreatedAtItsDefaultSize) {
    // Built without a parent and without setting any size, so the size, transparency and alignment
    // checked are the constructor's own.
    TVxPanel fresh;
    EXPECT_EQ(fresh.size(), QSize(185, 41));
    EXPECT_FALSE(fresh.Transparent());
    EXPECT_EQ(fresh.Alignment(), Qt::AlignHCenter);
}

TEST_F(VxPanel, DrawsItsFrameHighlightLeftAndTopShadowRightAndBottom) {
    const QImage shot = Snapshot(*panel);
    // With a 40×20 panel, the top row is checked over x 0..38 and the left column over y 0..18.
    // The right column gets y 0..18 and the full bottom row is checked as well, so both the
    // top-right and bottom-right corners belong to the shadow.
    const int w = 40, h = 20;
    const QColor white(Qt::white), black(Qt::black), blue(Qt::blue);
    for (int x = 0; x <= w - 2; ++x)
        EXPECT_EQ(At(shot, x, 0), white) << "top row at " << x;
    for (int y = 0; y <= h - 2; ++y)
        EXPECT_EQ(At(shot, 0, y), white) << "left column at " << y;
    for (int y = 0; y <= h - 2; ++y)
        EXPECT_EQ(At(shot, w - 1, y), black) << "right column at " << y;
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(At(shot, x, h - 1), black) << "bottom row at " << x;
    EXPECT_EQ(At(shot, 5, 5), blue);
}

TEST_F(VxPanel, AnOnPaintHandlerCanDropTheFrameAndCaption) {
    // A caption of wide letters covers the centre, so (20,10) would show caption pixels if the
    // caption were drawn.
    panel->SetCaption("MMMMMMMM");
    panel->OnPaint = [](TVxPanel*, QPainter& canvas, bool& proced) {
        canvas.fillRect(0, 0, 40, 20, Qt::green);
        proced = false;
    };
    const QImage shot = Snapshot(*panel);
    // (0,0) and (39,19) are frame pixels and (20,10) lies under the caption. All three being green
    // means the handler's proced = false stopped both the frame and the caption.
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 19), QPoint(20, 10)})
        EXPECT_EQ(At(shot, p.x(), p.y()), QColor(Qt::green));
}

TEST_F(VxPanel, EndPaintRunsAndThePictureShowsEvenWhenAnOwnersHandlerThrows) {
    bool ended = false;
    // The handler throws in the middle of the paint. The test expects the snapshot to finish,
    // OnEndPaint to still run, and its red square to reach the picture.
    panel->OnPaint = [](TVxPanel*, QPainter&, bool&) { throw std::runtime_error("owner failed"); };
    panel->OnEndPaint = [&](TVxPanel*, QPainter& canvas) {
        ended = true;
        canvas.fillRect(0, 0, 2, 2, Qt::red);
    };
    const QImage shot = Snapshot(*panel);
    EXPECT_TRUE(ended);
    EXPECT_EQ(At(shot, 1, 1), QColor(Qt::red));
    EXPECT_EQ(At(shot, 20, 10), QColor(Qt::blue)); // the background was drawn before the throw
}

TEST_F(VxPanel, WhileLockedKeepsItsLastPictureAndFillsNewRoomWithItsColour) {
    // The first paint gives the panel a last picture to keep once it is locked.
    Snapshot(*panel);
    panel->LockUpdate = true;
    panel->SetColor(Qt::green);
    EXPECT_EQ(At(Snapshot(*panel), 20, 10), QColor(Qt::blue));
    // Growing from 40 to 60 wide adds columns 40..59. The old blue picture stays at (20,10), and
    // the new room at (55,10) takes the new green colour.
    panel->resize(60, 20);
    const QImage grown = Snapshot(*panel);
    EXPECT_EQ(At(grown, 20, 10), QColor(Qt::blue));
    EXPECT_EQ(At(grown, 55, 10), QColor(Qt::green));
    panel->LockUpdate = false;
    // Unlocking repaints from the current colour.
    EXPECT_EQ(At(Snapshot(*panel), 20, 10), QColor(Qt::green));
}

TEST_F(VxPanel, TransparentShowsWhatTheParentPaintsWhereThePanelStands) {
    // The parent paints dark red over x 0..29 and yellow beyond. With the panel at x=10, panel x 5
    // is parent x 15 (dark red) and panel x 30 is parent x 40 (yellow).
    class TStriped : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.fillRect(rect(), Qt::yellow);
            p.fillRect(0, 0, 30, height(), Qt::darkRed); // under the panel's left part
        }
    } striped;
    striped.resize(100, 60);
    // Owned by striped and deleted with it.
    TVxPanel* p = new TVxPanel(&striped);
    p->setGeometry(10, 10, 40, 20);
    p->SetTransparent(true);
    const QImage shot = Snapshot(*p);
    EXPECT_EQ(At(shot, 5, 10), QColor(Qt::darkRed)); // parent x = 15
    EXPECT_EQ(At(shot, 30, 10), QColor(Qt::yellow)); // parent x = 40
}

TEST_F(VxPanel, KeepsItsPicturesAtItsSizeAndTellsTheOwner) {
    QRect told;
    parent.show(); // a hidden widget gets its resize event only when shown
    panel->Picture = Filled(panel->size(), Qt::red);
    // The handler may repaint the resized picture; it is told the panel's whole new area in panel
    // coordinates.
    panel->OnBkgSizeCahnge = [&](TVxPanel*, QImage& picture, const QRect& r) {
        told = r;
        picture.fill(Qt::cyan);
    };
    panel->resize(70, 30);
    EXPECT_EQ(told, QRect(0, 0, 70, 30));
    for (const QImage* image : {&panel->Picture, &panel->TextImage, &panel->BlendImage})
        EXPECT_EQ(image->size(), QSize(70, 30));
    EXPECT_EQ(panel->Picture.format(), QImage::Format_BGR888);
    // 70 pixels × 3 bytes is 210 bytes per row, which is not a multiple of 4. The check therefore
    // proves that rows are padded to 32-bit alignment, as QImage always pads scanlines.
    EXPECT_EQ(panel->Picture.bytesPerLine() % 4, 0);
}

// --- TVxTrackBar ---

class VxTrackBar : public ::testing::Test {
protected:
    void SetUp() override {
        // The range is 0..100 and the bar starts at 50. OnChange counts every change the bar
        // reports.
        bar.resize(200, 24);
        bar.setRange(0, 100);
        bar.setValue(50);
        bar.OnChange = [this](TVxTrackBar*) { ++changes; };
    }
    // Each notch is an angleDelta of 120, the standard step for one wheel click, delivered at the
    // bar's centre.
    void Wheel(int notches) {
        QWheelEvent e(QPointF(100, 12), QPointF(bar.mapToGlobal(QPoint(100, 12))), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&bar, &e);
    }

    TVxTrackBar bar;
    int changes = 0;
};

TEST_F(VxTrackBar, TheWheelMovesOneWayTheOtherWhenReversedAndNotAtAllWhenVetoed) {
    Wheel(1);
    // The size of one notch's step is measured rather than assumed, so only direction and symmetry
    // are checked.
    const int forward = bar.value() - 50;
    EXPECT_NE(forward, 0);
    bar.setValue(50);
    bar.WhellRevers = true;
    Wheel(1);
    EXPECT_EQ(bar.value() - 50, -forward);
    bar.setValue(50);
    // Setting inherited to false from the handler stops the bar's own wheel handling, so the value
    // must stay at 50.
    bar.WhellEvent = [](TVxTrackBar*, QWheelEvent&, bool& inherited) { inherited = false; };
    Wheel(1);
    EXPECT_EQ(bar.value(), 50);
}

TEST_F(VxTrackBar, WithWheelDelayReportsOnceTheWheelHasRested) {
    bar.WhelDelay = true;
    bar.WhellDelayInterval = 60;
    int rested = 0;
    bar.OnEndWhellDelay = [&](TVxTrackBar*) { ++rested; };
    // Three notches arrive back to back, well inside the 60 ms interval, so there is no rest
    // between them.
    Wheel(1);
    Wheel(1);
    Wheel(1);
    EXPECT_EQ(rested, 0);
    const int moved = changes;
    ASSERT_TRUE(WaitFor([&] { return rested > 0; }, 2000));
    // Waiting a further 150 ms, beyond the interval, shows that the rest is reported only once.
    QTest::qWait(150);
    EXPECT_EQ(rested, 1);
    EXPECT_EQ(changes, moved + 1) << "the rest raises one change of its own";
}

TEST_F(VxTrackBar, AVetoedPressDoesNotDragButTheReleaseEndsTheTrackAnyway) {
    // For value 50 of 0..100 over a span of 190 pixels, the style gives 95. Adding 5 aims the
    // press at x=100.
    const int handleX = bar.style()->sliderPositionFromValue(0, 100, 50, bar.width() - 10) + 5;
    int ended = 0;
    bar.OnStartTrack = [](TVxTrackBar* s, bool& go) {
        // Tracking is already on when OnStartTrack runs, before the veto.
        EXPECT_TRUE(s->Tracking());
        go = false;
    };
    bar.OnEndTrack = [&](TVxTrackBar*, bool&) { ++ended; };
    Send(bar, QEvent::MouseButtonPress, {handleX, 12}, Qt::LeftButton, Qt::LeftButton);
    // With left held, a move to x=190 would drag the value towards the top of the range if the
    // press had not been vetoed.
    Send(bar, QEvent::MouseMove, {190, 12}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(bar.value(), 50);
    Send(bar, QEvent::MouseButtonRelease, {190, 12}, Qt::LeftButton);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(bar.Tracking());
    EXPECT_EQ(changes, 1) << "a release raises a change even when nothing moved";
}

TEST_F(VxTrackBar, ADragMovesAndReportsTheMouse) {
    QPoint last;
    bar.OnMouseMove = [&](TVxTrackBar*, Qt::KeyboardModifiers, int x, int y) { last = {x, y}; };
    const int handleX = bar.style()->sliderPositionFromValue(0, 100, 50, bar.width() - 10) + 5;
    Send(bar, QEvent::MouseMove, {30, 7});
    // The first move is sent with nothing held, so OnMouseMove must also report plain hovering.
    EXPECT_EQ(last, QPoint(30, 7)) << "moves without a button are reported too";
    Send(bar, QEvent::MouseButtonPress, {handleX, 12}, Qt::LeftButton, Qt::LeftButton);
    Send(bar, QEvent::MouseMove, {180, 12}, Qt::NoButton, Qt::LeftButton);
    Send(bar, QEvent::MouseButtonRelease, {180, 12}, Qt::LeftButton);
    EXPECT_GT(bar.value(), 80);
    EXPECT_EQ(last, QPoint(180, 12));
}

// --- Outlined text, themes, radio groups ---

TEST(OutlinedText, OutlinesTheGlyphsAndStaysInsideTheRectangle) {
    QImage image(80, 40, QImage::Format_RGB32);
    // A black background with a white glyph and a red outline makes every drawn pixel
    // classifiable.
    image.fill(Qt::black);
    QFont font("Sans Serif", 16, QFont::Bold);
    // Without antialiasing, glyph and outline pixels are exactly white or red, with no blended
    // edges.
    font.setStyleStrategy(QFont::NoAntialias);
    QPainter painter(&image);
    const QFont before = painter.font();
    DrawOutlinedText(painter, QRect(4, 4, 20, 30), "HHHH", font, Qt::white, Qt::red);
    // The call must restore the painter's font and clipping, so the caller's painter is unchanged
    // afterwards.
    EXPECT_EQ(painter.font(), before);
    EXPECT_FALSE(painter.hasClipping());
    painter.end();

    int white = 0;
    // Both loops start at 1 so that the up-left neighbour (x-1, y-1) is always inside the image.
    for (int y = 1; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x) {
            const QColor c = At(image, x, y);
            if (c == QColor(Qt::white)) {
                ++white;
                // The glyph pixel drawn at (+1,+1) has its outline copy at (+0,+0) up-left of it,
                // unless the glyph covers that pixel too.
                const QColor upLeft = At(image, x - 1, y - 1);
                EXPECT_TRUE(upLeft == QColor(Qt::red) || upLeft == QColor(Qt::white)) << x << "," << y;
            }
            // QRect(4,4,20,30) covers x 4..23 and y 4..33. Anything outside it must stay black, so
            // both text and outline are clipped to the rectangle.
            if (x >= 24 || y >= 34 || x < 4 || y < 4) {
                EXPECT_EQ(c, QColor(Qt::black)) << "outside at " << x << "," << y;
            }
        }
    EXPECT_GT(white, 10);
}

TEST(Themes, FollowTheApplicationStyle) {
    TOrtButton button;
    button.resize(30, 22);
    ASSERT_TRUE(ThemesOn()); // the test application runs Fusion
    // Fills all four state pictures of the button at its own size from the current style.
    PaintThemedButtonImages(button, 1);
    for (const QImage* image : {&button.ImgeUp, &button.ImgeMouse, &button.ImgeDown, &button.ImgeDisable})
        EXPECT_EQ(image->size(), button.size());
    EXPECT_NE(button.ImgeUp, button.ImgeMouse) << "pressed and hot look alike";
    TOrtButton second;
    second.resize(30, 22);
    // Style 2 gives the same pictures as style 1 with Up and Down exchanged, which the two
    // equality checks show.
    PaintThemedButtonImages(second, 2); // the same states, Up and Down swapped
    EXPECT_EQ(second.ImgeUp, button.ImgeDown);
    EXPECT_EQ(second.ImgeDown, button.ImgeUp);

    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    // DrawThemeElement reports whether it drew. This class and part draw nothing, while the button
    // part does.
    EXPECT_FALSE(DrawThemeElement(painter, nullptr, TThemeClass::Toolbar, 9, 1, image.rect()));
    EXPECT_TRUE(DrawThemeElement(painter, nullptr, TThemeClass::Button, 4, 1, image.rect()));
    painter.end();

    // The style is global to the process. Switching to the non-themed style turns themes off, and
    // painting then leaves the pictures null.
    QApplication::setStyle(QStringLiteral("windows"));
    EXPECT_FALSE(ThemesOn());
    TOrtButton plain;
    plain.resize(30, 22);
    PaintThemedButtonImages(plain, 1);
    EXPECT_TRUE(plain.ImgeUp.isNull());
    // Restores Fusion so that later tests in the same process see the style the environment set.
    QApplication::setStyle(QStringLiteral("fusion"));
}

TEST(RadioGroup, ChoosesOneItemOrNone) {
    TRadioGroup group;
    group.SetItems({"Centre", "Left", "Right"});
    // A fresh group has no choice. An out-of-range index also clears the choice and unchecks every
    // radio button.
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(1);
    EXPECT_EQ(group.ItemIndex(), 1);
    group.SetItemIndex(5);
    EXPECT_EQ(group.ItemIndex(), -1);
    for (const QRadioButton* b : group.findChildren<QRadioButton*>())
        EXPECT_FALSE(b->isChecked());

    int clicks = 0;
    group.OnClick = [&](TRadioGroup*) { ++clicks; };
    group.resize(200, 120);
    // The group must be shown for QTest's click to reach a child. The click at x=5, halfway down,
    // lands on the third item's own button, whose object name is item2.
    group.show();
    auto* right = group.findChild<QRadioButton*>("item2");
    ASSERT_NE(right, nullptr);
    QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(5, right->height() / 2));
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    // Relaying the buttons in two columns rebuilds the layout but must keep the choice made by the
    // click.
    group.SetColumns(2);
    EXPECT_EQ(group.ItemIndex(), 2) << "laying out anew keeps the choice";
}

} // namespace
} // namespace qv
