/*
 * Builds the toolbar row and keeps its controls in step with the editor model. The constructor
 * adds the controls from left to right, connects their clicks to model calls and subscribes to the
 * edits, the selection and the timeline zoom. A change in one of those runs refresh(), which works
 * out labels, enabled states and the slider position afresh from the model, so click handlers
 * change the model and leave the row alone. Whatever may alter the room the row needs ends in
 * fitEditGroup(), which chooses between titled and symbol-only edit buttons.
 */
#include "editor/timeline/TimelineHeader.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/ObserveModel.h"
#include "editor/timeline/ShortcutsPopover.h"
#include "editor/timeline/TakeRecordButton.h"
#include "editor/timeline/TimelineLayout.h"
#include "editor/timeline/TimelineSymbols.h"
#include "ui/OnScreen.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

constexpr int kSliderSteps = 1000;
constexpr int kSymbolButtonWidth = 28;

// Idle pauses play this many times faster once sped up.
constexpr int kPauseSpeedUp = 4;

// A symbol shown beside a control, not a button itself.
QLabel* symbolLabel(std::string_view symbol, const QString& help, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(symbol, 14, parent->palette().color(QPalette::PlaceholderText), parent->devicePixelRatioF()));
    label->setToolTip(help);
    return label;
}

// A symbol glyph in a colour of its own, as a button's icon beside its title.
QIcon glyphIcon(const QString& glyph, const QFont& font, const QColor& color, qreal pixelRatio) {
    const QFontMetricsF metrics(font);
    const QSize size(int(std::ceil(metrics.horizontalAdvance(glyph))), int(std::ceil(metrics.height())));
    // The pixmap is sized in device pixels, while the painter works in logical ones once the ratio
    // is set: a 14 by 17 glyph at ratio 2 gets 28 by 34 pixels and is still drawn into a 14 by 17
    // rectangle.
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(QPointF(), QSizeF(size)), Qt::AlignCenter, glyph);
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    QIcon icon;
    // The same picture when the button is disabled or pressed: the colour is the state.
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Active);
    return icon;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(16);
    return line;
}

}  // namespace

QString TimelineHeader::pausesLabel(std::size_t pending) {
    // With nothing pending the label states a result instead of offering an action; refresh()
    // disables the button in the same case.
    if (pending == 0)
        return QStringLiteral("Pauses Sped Up");
    // One pending pause gives "Speed Up 1 Pause", three give "Speed Up 3 Pauses".
    return QStringLiteral("Speed Up %1 %2").arg(pending).arg(pending == 1 ? QStringLiteral("Pause") : QStringLiteral("Pauses"));
}

TimelineHeader::TimelineHeader(EditorModel& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setFixedHeight(36);
    // The row takes the width it is given: its edit group shrinks to symbols rather than
    // the row holding the window wide.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(4);
    // Click handlers capture this reference, which names the editor itself, so they stay valid
    // after the constructor returns for as long as the editor lives.
    EditorModel& model = m_editor;
    connect(addEditButton("split", QStringLiteral("Split"), QStringLiteral("scissors"),
                          QStringLiteral("Split the clip at the playhead (C)")),
            &QPushButton::clicked, this,
            [&model] { model.timing().editSplitSlices(model.timeline().sourceTime(model.playhead())); });
    connect(addEditButton("zoom", QStringLiteral("Zoom"), QStringLiteral("plus.magnifyingglass"),
                          QStringLiteral("Add a zoom at the playhead (Z)")),
            &QPushButton::clicked, this, [&model] { model.zooms().addZoomAtPlayhead(); });
    connect(addEditButton("mask", QStringLiteral("Mask"), QStringLiteral("eye.slash"),
                          QStringLiteral("Blur part of the screen from the playhead (M)")),
            &QPushButton::clicked, this, [&model] { model.masks().addMaskAtPlayhead(MaskStyle::blur); });
    m_take = new TakeRecordButton(
        editor, [this] { labelTakeButton(); }, this);
    layout()->addWidget(m_take);
    // The take button is not made by addEditButton(), so it joins the layout and the edit group by
    // hand. Later changes of title, symbol and colour reach this entry through labelTakeButton().
    m_editButtons.push_back({m_take, m_take->titleText(), m_take->symbol()});
    row->addWidget(divider(this));
    connect(addEditButton("delete", QStringLiteral("Delete"), QStringLiteral("trash"),
                          QStringLiteral("Delete the selection (\u232B)")),
            &QPushButton::clicked, this, [&model] { model.selecting().deleteSelection(); });
    // The expanding spacer takes up the spare width, which keeps the edit group at the left and
    // the pauses and zoom controls at the right.
    row->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pauses = addButton("pauses", pausesLabel(0),
                         QStringLiteral("Finds stretches of 2 seconds or more with no taps or pointer movement, highlighted on the timeline, and plays them ") +
                             QString::number(kPauseSpeedUp) + QStringLiteral("× faster. Undo with Ctrl+Z."));
    m_pauses->setIcon(symbolIcon("hare"));
    // Hovering has no signal on a push button, so eventFilter() watches for the pointer entering
    // and leaving.
    m_pauses->installEventFilter(this);
    connect(m_pauses, &QPushButton::clicked, this, [&model] { model.timing().speedUpPauses(); });
    // Kept as a member because refresh() shows and hides it together with the pauses button.
    m_pausesDivider = divider(this);
    row->addWidget(m_pausesDivider);
    const QString zoomHelp = QStringLiteral("Timeline zoom. Pinch on the timeline too.");
    row->addWidget(symbolLabel("minus.magnifyingglass", zoomHelp, this));
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName(QStringLiteral("zoom-slider"));
    m_zoom->setFixedWidth(96);
    m_zoom->setRange(0, kSliderSteps);
    m_zoom->setFocusPolicy(Qt::TabFocus);
    m_zoom->setToolTip(zoomHelp);
    connect(m_zoom, &QSlider::valueChanged, this, [this](int value) {
        // A linear map from slider to zoom: 500 gives 1 + 23 * 0.5 = 12.5. Storing the zoom runs
        // refresh(), which computes 500 again and so leaves the slider as it is.
        m_editor.view.timelineZoom = TimelineLayout::kMinZoom + (TimelineLayout::kMaxZoom - TimelineLayout::kMinZoom) *
                                                                    value / double(kSliderSteps);
    });
    row->addWidget(m_zoom);
    row->addWidget(symbolLabel("plus.magnifyingglass", zoomHelp, this));
    QPushButton* reveal = addButton("reveal", QString(), QStringLiteral("Zoom the timeline to the selection (F)"));
    reveal->setIcon(symbolIcon("arrow.left.and.right.square"));
    reveal->setAccessibleName(QStringLiteral("Zoom to Selection"));
    connect(reveal, &QPushButton::clicked, this, [&model] { model.timing().revealSelection(); });
    connect(addButton("fit", QStringLiteral("Fit"), QStringLiteral("Fit the whole clip (\u21E7Z)")),
            &QPushButton::clicked, this, [&model] { model.view.timelineZoom = 1.0; });
    QPushButton* keys = addButton("shortcuts", QString(), QStringLiteral("Keyboard shortcuts"));
    keys->setIcon(symbolIcon("keyboard"));
    keys->setAccessibleName(QStringLiteral("Keyboard Shortcuts"));
    connect(keys, &QPushButton::clicked, this, [this, keys] { toggleShortcuts(keys); });
    // The argument is generic and ignored, so one handler serves three sources whatever value each
    // passes.
    auto refreshAll = [this](const auto&) { refresh(); };
    m_observers.push_back(observeModel(editor.editsRevision(), refreshAll));
    m_observers.push_back(observeModel(editor.selection(), refreshAll));
    m_observers.push_back(editor.view.timelineZoom.observe(refreshAll));
    // Has to come after the buttons are added: refresh() looks up "delete", "reveal" and "fit" by
    // name and uses the results without a null check.
    refresh();
}

void TimelineHeader::toggleShortcuts(QWidget* button) {
    if (m_shortcuts) {
        m_shortcuts->close();
        return;
    }
    m_shortcuts = new ShortcutsPopover(ShortcutsPopover::editorShortcuts(), this);
    // Closing deletes the popover, and that resets the QPointer m_shortcuts to null, so the next
    // click opens a new one.
    m_shortcuts->setAttribute(Qt::WA_DeleteOnClose);
    // A click on the button that closes the popover only closes it.
    m_shortcuts->setAttribute(Qt::WA_NoMouseReplay);
    // The size must be settled first, since the placement below is worked out from it.
    m_shortcuts->adjustSize();
    // Below the button, else above it, else beside it where the screen is too short for
    // either: whole on its screen, and never over the button that closes it.
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QRect area = availableAreaAt(anchor.center());
    // QRect's bottom() is the last row inside the rectangle, so a button at top 100 with height 24
    // ends at 123 and the popover starts at 124, touching but not covering it.
    QRect place(QPoint(anchor.left(), anchor.bottom() + 1), m_shortcuts->size());
    if (place.bottom() > area.bottom())
        place.moveBottom(anchor.top() - 1);
    // Reached with the popover above the button and cut off at the top. The left side is tried
    // first, then the right, with the popover centred on the button's height.
    if (place.top() < area.top()) {
        place.moveRight(anchor.left() - 1);
        if (place.left() < area.left())
            place.moveLeft(anchor.right() + 1);
        place.moveTop(anchor.center().y() - place.height() / 2);
    }
    m_shortcuts->move(keptInside(place, area).topLeft());
    m_shortcuts->show();
}

void TimelineHeader::placeTransport(QWidget* transport) {
    // The cast holds because the constructor installs a QHBoxLayout.
    auto* row = static_cast<QBoxLayout*>(layout());
    // The divider after it has 6 points each side: the row's spacing and 2 more.
    row->insertWidget(0, transport);
    // The indices depend on this order of inserts: transport, gap, divider, gap, and then the edit
    // buttons, each pushed further along.
    row->insertSpacing(1, 2);
    row->insertWidget(2, divider(this));
    row->insertSpacing(3, 2);
}

QPushButton* TimelineHeader::addButton(const QString& name, const QString& title, const QString& help) {
    auto* button = new QPushButton(title, this);
    // The object name is the key that button() searches by, so it has to be unique within the
    // header.
    button->setObjectName(name);
    button->setFlat(true);
    button->setToolTip(help);
    // Reachable with Tab, but a click does not take the keyboard focus away from where it was.
    button->setFocusPolicy(Qt::TabFocus);
    layout()->addWidget(button);
    return button;
}

QPushButton* TimelineHeader::addEditButton(const QString& name, const QString& title, const QString& symbol,
                                           const QString& help) {
    QPushButton* button = addButton(name, title, help);
    // The title and symbol are stored apart so labelEditButtons() can rebuild the button's text in
    // either form.
    m_editButtons.push_back({button, title, symbol});
    return button;
}

void TimelineHeader::labelEditButtons(bool withTitles) {
    m_showsEditTitles = withTitles;
    for (const EditButton& edit : m_editButtons) {
        const QString glyph = symbolGlyph(edit.symbol);
        // A coloured symbol is drawn as an icon, so its colour stays separate from the title's
        // text colour.
        if (edit.symbolColour) {
            edit.button->setIcon(glyphIcon(glyph, edit.button->font(), *edit.symbolColour, devicePixelRatioF()));
            edit.button->setText(withTitles ? edit.title : QString());
        } else {
            // Removes an icon left from a time when the symbol had a colour; otherwise the symbol
            // would show twice.
            edit.button->setIcon(QIcon());
            edit.button->setText(withTitles ? glyph + QStringLiteral(" ") + edit.title : glyph);
        }
        // Screen readers still read the title when only the symbol shows.
        edit.button->setAccessibleName(edit.title);
        // The style gives any labelled button a least width far wider than one symbol.
        if (withTitles) {
            // Undoes setFixedWidth() from the symbol-only form, which pins both the least and the
            // greatest width.
            edit.button->setMinimumWidth(0);
            edit.button->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            // A glyph 10 wide asks for 26 and gets the least width of 28; one 15 wide gets 31.
            const int symbolWidth = edit.button->fontMetrics().horizontalAdvance(glyph) + 16;
            edit.button->setFixedWidth(std::max(kSymbolButtonWidth, symbolWidth));
        }
    }
}

void TimelineHeader::fitEditGroup() {
    // The titles must be put on before measuring, because the size hint describes the buttons as
    // they are now. A row that then asks for 900 in a header 860 wide goes back to symbols; an
    // exact fit keeps the titles.
    labelEditButtons(true);
    if (layout()->sizeHint().width() > width())
        labelEditButtons(false);
}

void TimelineHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitEditGroup();
}

// Returns null for a name that no button below the header carries.
QPushButton* TimelineHeader::button(const QString& name) const { return findChild<QPushButton*>(name); }

void TimelineHeader::refresh() {
    const std::size_t pending = m_editor.timing().pendingPauses().size();
    // Visibility follows the idle ranges, while enabling follows the pending pauses. Once no pause
    // is pending the button stays in view, disabled, as "Pauses Sped Up".
    m_pauses->setVisible(!m_editor.activity().idleRanges.empty());
    m_pausesDivider->setVisible(!m_editor.activity().idleRanges.empty());
    m_pauses->setText(pausesLabel(pending));
    m_pauses->setEnabled(pending > 0);
    button("delete")->setEnabled(m_editor.selection().get().has_value());
    button("reveal")->setEnabled(m_editor.timing().selectionRange().has_value());
    // The exact comparison works because both the Fit button and the slider's zero position store
    // exactly 1.
    button("fit")->setEnabled(m_editor.view.timelineZoom != 1.0);
    // The inverse of the slider's own map, rounded to the nearest step: zoom 2 gives 1 / 23 * 1000
    // = 43.5, cut to 43 as the exact value is 43.48.
    const int value = int(std::lround((m_editor.view.timelineZoom - TimelineLayout::kMinZoom) /
                                      (TimelineLayout::kMaxZoom - TimelineLayout::kMinZoom) * kSliderSteps));
    if (m_zoom->value() != value) {
        // Without the blocker the slider would write its rounded position back into the model: a
        // zoom of 2 would turn into 1 + 23 * 0.043 = 1.989.
        const QSignalBlocker quiet(m_zoom);
        m_zoom->setValue(value);
    }
    // The pauses label and the take's title change the room the row needs.
    fitEditGroup();
}

void TimelineHeader::labelTakeButton() {
    // Called first while the button is being made, before it joins the edit group.
    auto take = std::find_if(m_editButtons.begin(), m_editButtons.end(),
                             [this](const EditButton& edit) { return edit.button == m_take; });
    // During that first call m_take is still null and matches no stored button, so there is
    // nothing to update yet.
    if (take == m_editButtons.end())
        return;
    take->title = m_take->titleText();
    take->symbol = m_take->symbol();
    take->symbolColour = m_take->symbolColour();
    // The take's title changes the room the row needs.
    fitEditGroup();
}

bool TimelineHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pauses) {
        // The preview starts only while some pause is pending, but leaving the button ends it in
        // every case.
        if (event->type() == QEvent::Enter)
            m_editor.view.isPreviewingPauses = !m_editor.timing().pendingPauses().empty();
        else if (event->type() == QEvent::Leave)
            m_editor.view.isPreviewingPauses = false;
    }
    // The base filter returns false, so the button still receives the event.
    return QWidget::eventFilter(watched, event);
}

}  // namespace mirovan
