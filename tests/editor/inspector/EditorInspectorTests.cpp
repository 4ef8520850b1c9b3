/*
 * Builds an inspector over a project model and checks how the model's selection decides what is
 * shown. The tests set a selection or choose a tab, call settle, then read the route, the tab bar
 * and the content widget. A selected block goes before the stored tab, which returns when the
 * selection is cleared or its block is gone. Later tests look at the header's drawing, the
 * controls' focus policy and the sections of the Look tab.
 */
#include "editor/inspector/EditorInspector.h"

#include <QImage>
#include <QLabel>
#include <QTabBar>

#include <algorithm>

#include "editor/inspector/AudioInspector.h"
#include "editor/inspector/CaptionInspector.h"
#include "editor/inspector/InspectorHeader.h"
#include "editor/inspector/InspectorTestSupport.h"
#include "editor/inspector/MultiSelectionInspector.h"
#include "editor/inspector/SliceInspector.h"

namespace mirovan {
namespace {

using namespace inspectortest;
using View = InspectorRoute::View;

// A 60 s recording cut into two slices, with one block of every kind.
class EditorInspectorTest : public InspectorFixture {
protected:
    void SetUp() override {
        InspectorFixture::SetUp();
        // The edits receive copies of the members, ids included, so a test can select a block
        // through its member, as in EditorSelection::zoom(zoom.id).
        change([&](ProjectEdits& e) {
            e.slices = {testing::slice(0, 30), testing::slice(30, 60)};
            zoom.start = 2, zoom.end = 4;
            mask.start = 5, mask.end = 8;
            caption.start = 10, caption.end = 12;
            cue.start = 14, cue.end = 16;
            take.start = 20, take.length = 3, take.duration = 3;
            e.zooms = {zoom};
            e.masks = {mask};
            e.captions = {caption};
            e.webcamCues = {cue};
            e.cameraTakes = {take};
        });
        // Created after the edits are in place, so its first layout already sees every block.
        inspector.emplace(*model);
        inspector->resize(360, 800);
        inspector->show();
        settle();
    }
    // The inspector was built on the model, so it goes before the base fixture tears down.
    void TearDown() override {
        inspector.reset();
        InspectorFixture::TearDown();
    }
    std::vector<QString> tabTitles() const {
        std::vector<QString> titles;
        for (int i = 0; i < inspector->tabBar()->count(); ++i)
            titles.push_back(inspector->tabBar()->tabText(i));
        return titles;
    }
    // Reads the segment the bar shows as chosen, which can differ from storedTab(): with a caption
    // selected this is "Selection" while the stored tab stays as it was.
    QString currentTab() const { return inspector->tabBar()->tabText(inspector->tabBar()->currentIndex()); }

    ZoomBlock zoom;
    MaskRegion mask;
    CaptionLine caption;
    WebcamCue cue;
    CameraTake take;
    std::optional<EditorInspector> inspector;
};

TEST_F(EditorInspectorTest, RoutesEachSelectionToItsInspectorInTheTablesOrder) {
    const Uuid slice = model->edits().slices[0].id;
    struct Case {
        std::optional<EditorSelection> selection;
        BlockIds extra;
        View view;
    };
    const std::vector<Case> cases{
        {std::nullopt, {}, View::tab},
        {EditorSelection::zoom(zoom.id), {}, View::zoom},
        // The primary block's own id in the extra selection counts once.
        {EditorSelection::zoom(zoom.id), {zoom.id}, View::zoom},
        {EditorSelection::zoom(zoom.id), {caption.id}, View::multiSelection},
        {EditorSelection::mask(mask.id), {}, View::mask},
        {EditorSelection::webcam(), {}, View::webcam},
        // Ids count only when the primary selection can group.
        {EditorSelection::take(take.id), {zoom.id, caption.id}, View::take},
        {EditorSelection::webcamCue(cue.id), {}, View::webcamCue},
        {EditorSelection::caption(caption.id), {}, View::caption},
        {EditorSelection::music(), {}, View::tab},
        {EditorSelection::audio(AudioSource::voice), {}, View::audio},
        {EditorSelection::slice(slice), {}, View::slice},
        // A block that is gone falls through to the tab.
        {EditorSelection::zoom(Uuid::random()), {}, View::tab},
    };
    for (const Case& c : cases) {
        model->setSelection(c.selection);
        // Set for each case, even when empty, so that one case's group cannot carry over into the
        // next.
        model->selecting().setExtraSelection(c.extra);
        settle();
        EXPECT_EQ(inspector->route().view, c.view) << int(c.view);
    }
    model->setSelection(EditorSelection::audio(AudioSource::voice));
    settle();
    // The route carries which audio lane was selected as well as the view, and the content must be
    // the matching widget, not just the matching route.
    EXPECT_EQ(inspector->route().source, AudioSource::voice);
    EXPECT_NE(dynamic_cast<AudioInspector*>(inspector->content()), nullptr);
}

TEST_F(EditorInspectorTest, TheSelectionSegmentComesAndGoesWithTheSelection) {
    EXPECT_EQ(tabTitles(), (std::vector<QString>{"Look", "Zoom", "Captions"}));
    EXPECT_EQ(currentTab(), "Look");

    // The song is a selection only while the edit has one.
    model->setSelection(EditorSelection::music());
    // With no song in the edit the music selection adds no segment, so the count stays at three.
    settle();
    EXPECT_EQ(tabTitles().size(), 3u);
    change([](ProjectEdits& e) { e.audio.music = MusicTrack{.file = "song.m4a", .title = "Song"}; });
    model->setSelection(EditorSelection::music());
    settle();
    EXPECT_EQ(tabTitles(), (std::vector<QString>{"Look", "Zoom", "Captions", "Selection"}));
    EXPECT_EQ(currentTab(), "Selection");

    // The editor drops the selection of a block that is gone, and the tab comes back.
    model->setSelection(EditorSelection::zoom(zoom.id));
    // The selected zoom is removed by an edit, without the selection being touched here.
    change([](ProjectEdits& e) { e.zooms.clear(); });
    settle();
    EXPECT_EQ(inspector->route().view, View::tab);
    EXPECT_EQ(currentTab(), "Look");
}

TEST_F(EditorInspectorTest, ChoosingATabClearsTheSelectionButChoosingSelectionChangesNothing) {
    model->setSelection(EditorSelection::caption(caption.id));
    settle();
    // Selection is shown as a segment but is not stored here: the stored tab is still Look
    // afterwards, and the caption stays selected.
    inspector->chooseTab(EditorInspectorTab::selection);
    settle();
    EXPECT_TRUE(model->selection().get().has_value());
    EXPECT_EQ(inspector->storedTab(), EditorInspectorTab::look);

    // A click on the Zoom segment.
    emit inspector->tabBar()->tabBarClicked(1);
    settle();
    EXPECT_FALSE(model->selection().get().has_value());
    EXPECT_EQ(inspector->storedTab(), EditorInspectorTab::zoom);
    EXPECT_EQ(currentTab(), "Zoom");
    EXPECT_NE(button(inspector->content(), "Suggest Zooms Again"), nullptr);

    // Selecting a block keeps the stored tab, which returns once the selection is cleared.
    model->setSelection(EditorSelection::caption(caption.id));
    settle();
    EXPECT_EQ(currentTab(), "Selection");
    auto* header = childOfType<InspectorHeader>(inspector->content());
    ASSERT_NE(header, nullptr);
    // The block's symbol at a 13-point size on its 28-point tile; the close symbol at 15.
    QLabel* tile = nullptr;
    // The tile is recognised by its 28 by 28 size alone, so another label of that size in the
    // header would confuse this search.
    for (QLabel* label : header->findChildren<QLabel*>())
        if (label->size() == QSize(28, 28))
            tile = label;
    ASSERT_NE(tile, nullptr);
    // The device-independent size divides out the screen's pixel ratio, so a 26-pixel pixmap at
    // ratio 2 still counts as 13.
    EXPECT_EQ(tile->pixmap().deviceIndependentSize().toSize(), QSize(InspectorHeader::kSymbolSize, InspectorHeader::kSymbolSize));
    EXPECT_EQ(InspectorHeader::kSymbolSize, 13);
    EXPECT_EQ(header->closeButton()->iconSize(), QSize(15, 15));
    // The close symbol is drawn faint, in the text colour at the tertiary opacity.
    const QImage glyph = header->closeButton()->icon().pixmap(QSize(15, 15)).toImage();
    ASSERT_FALSE(glyph.isNull());
    int strongest = 0;
    // Looks for the most opaque pixel. The upper bound of 77 out of 255 is an opacity of about
    // 0.30, and the lower bound keeps a fully transparent icon from passing.
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            strongest = std::max(strongest, qAlpha(glyph.pixel(x, y)));
    EXPECT_GT(strongest, 0);
    EXPECT_LE(strongest, 77);
    header->closeButton()->click();
    settle();
    EXPECT_EQ(currentTab(), "Zoom");
}

TEST_F(EditorInspectorTest, AClickOnAControlLeavesTheKeyboardWithTheEditor) {
    model->setSelection(EditorSelection::slice(model->edits().slices[0].id));
    settle();
    auto* hides = findByText<QCheckBox>(inspector->content(), "Hide Touches");
    ASSERT_NE(hides, nullptr);
    // Tab focus alone keeps the box reachable from the keyboard while a mouse click leaves the
    // focus where it was.
    EXPECT_EQ(hides->focusPolicy(), Qt::TabFocus);
    // The test is on the ClickFocus bit, so Qt::StrongFocus and Qt::WheelFocus, which both include
    // it, fail too. Buttons and sliders added to the slice inspector are covered without being
    // named here.
    for (QWidget* control : inspector->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractSlider*>(control)) {
            EXPECT_FALSE(control->focusPolicy() & Qt::ClickFocus) << control->metaObject()->className();
        }
}

TEST_F(EditorInspectorTest, TheLookTabShowsTheCameraSectionOnlyForARecordingWithCameraVideo) {
    // The edits hold a camera take, yet the section is absent, so a take alone does not bring it
    // in. Finding "Size" shows that the tab's content was really built.
    EXPECT_EQ(label(inspector->content(), "Camera"), nullptr);
    EXPECT_NE(findByText<QWidget>(inspector->content(), "Size"), nullptr);
}

}  // namespace
}  // namespace mirovan
