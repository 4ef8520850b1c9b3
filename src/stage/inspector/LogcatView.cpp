/*
 * Connects a log model to a list, a filter field and a source choice. Controls write only to the
 * model; the model's signals then bring the view up to date through refresh() for buttons, texts
 * and window title, or showNewLines() for rows. Arriving lines wait for a single-shot timer, so a
 * burst costs one pass, while a filter change syncs the rows at once. buildControls() has to run
 * before the subscriptions, because their handlers use the widgets and the row model it creates.
 */
#include "stage/inspector/LogcatView.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "device/viewer/LogcatListModel.h"
#include "device/viewer/LogcatModel.h"
#include "ui/SymbolIcons.h"
#include "ui/Utf8Text.h"

namespace mirovan {
namespace {

constexpr int kFrameMilliseconds = 16;

// The caption size of the monospaced system font.
QFont lineFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A 13-point application font gives 10 points here. The floor of 7 catches small fonts (8
    // points would give about 6.2) and fonts sized in pixels, for which pointSizeF() returns -1.
    font.setPointSizeF(std::max(7.0, QApplication::font().pointSizeF() * 10.0 / 13.0));
    return font;
}

QToolButton* toolButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

LogcatView::LogcatView(LogcatModel& model, DeviceViewerModel& viewer, QWidget* parent)
    : QWidget(parent), logcat(model), device(viewer), m_source(viewer) {
    setMinimumSize(520, 320);
    buildControls();

    m_frame.setSingleShot(true);
    m_frame.setInterval(kFrameMilliseconds);
    connect(&m_frame, &QTimer::timeout, this, [this] { showNewLines(); });

    // The timer is started only when idle: starting a running QTimer again would push its deadline
    // back, and a steady stream could then hold off the pass for good. Lines at 0, 5 and 10 ms are
    // shown together at about 16 ms.
    m_connections.push_back(logcat.linesChanged.connect([this] {
        if (!m_frame.isActive())
            m_frame.start();
    }));
    m_connections.push_back(logcat.isRunning.observe([this](bool) { refresh(); }));
    m_connections.push_back(logcat.filter.observe([this](const std::string&) {
        m_rows->sync();
        refresh();
    }));
    // start() is called without a look at isRunning, so choosing another source while paused calls
    // it too.
    m_connections.push_back(logcat.followsApp.observe([this](bool) {
        refresh();
        logcat.start(m_source);
    }));
    m_connections.push_back(device.foregroundPackage().observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.state.observe([this](const auto&) { refresh(); }));
    m_connections.push_back(device.connectedSerial.observe([this](const auto&) { refresh(); }));
    // Takes the model's last id as already seen, so that showNewLines() treats only a different
    // newest id as an arrival.
    m_newestShown = logcat.lastID();
    refresh();
}

LogcatView::~LogcatView() {
    // The subscriptions go first, so that whatever stop() changes in the model no longer calls
    // refresh() on a view being torn down.
    m_connections.clear();
    logcat.stop();
}

void LogcatView::buildControls() {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);

    m_appOnScreen = toolButton(QStringLiteral("App on Screen"), this);
    m_wholePhone = toolButton(QStringLiteral("Whole Phone"), this);
    m_sourcePicker = new QButtonGroup(this);
    m_sourcePicker->setExclusive(true);
    for (QToolButton* segment : {m_appOnScreen, m_wholePhone}) {
        segment->setCheckable(true);
        segment->setAccessibleDescription(QStringLiteral("Source"));
        m_sourcePicker->addButton(segment);
        bar->addWidget(segment);
    }
    // buttonClicked comes from clicks and not from setChecked(), so refresh() can check a segment
    // without writing the choice back to the model.
    connect(m_sourcePicker, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* segment) { logcat.followsApp = segment == m_appOnScreen; });

    // Text and icon stay empty until refresh() sets them from isRunning; the click handler changes
    // only the model.
    m_pause = toolButton(QString(), this);
    connect(m_pause, &QToolButton::clicked, this, [this] {
        if (logcat.isRunning.get())
            logcat.stop();
        else
            logcat.start(m_source);
    });
    bar->addWidget(m_pause);

    m_clear = toolButton(QStringLiteral("Clear"), this);
    m_clear->setIcon(symbolIcon("trash"));
    connect(m_clear, &QToolButton::clicked, this, [this] { logcat.clear(); });
    bar->addWidget(m_clear);
    bar->addStretch(1);

    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(QStringLiteral("Filter"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setMaximumWidth(240);
    // The field is filled from the model here only; refresh() leaves it alone, so the cursor isn't
    // disturbed during typing.
    m_filter->setText(fromUtf8(logcat.filter.get()));
    connect(m_filter, &QLineEdit::textEdited, this,
            [this](const QString& text) { logcat.filter = text.toUtf8().toStdString(); });
    bar->addWidget(m_filter);

    m_rows = new LogcatListModel(logcat, this);
    m_list = new QListView(this);
    m_list->setModel(m_rows);
    // One height for every row: the list then lays out thousands of rows at once.
    m_list->setUniformItemSizes(true);
    m_list->setFont(lineFont());
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Long lines keep their full text and are reached with the horizontal scroll bar.
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setFrameShape(QFrame::NoFrame);
    auto* copy = new QAction(m_list);
    copy->setShortcut(QKeySequence::Copy);
    // Limited to the list's own focus, so the copy shortcut in the filter field still copies the
    // text selected there.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    m_list->addAction(copy);

    m_placeholder = new QWidget(this);
    // The placeholder shares the list's grid cell and lies over it, so mouse events have to pass
    // through to the list.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* placeholderLayout = new QVBoxLayout(m_placeholder);
    placeholderLayout->addStretch(1);
    auto* icon = new QLabel(m_placeholder);
    icon->setPixmap(symbolPixmap("text.alignleft", 40, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignHCenter);
    placeholderLayout->addWidget(icon);
    m_placeholderTitle = new QLabel(m_placeholder);
    m_placeholderDescription = new QLabel(m_placeholder);
    QFont titleFont = m_placeholderTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_placeholderTitle->setFont(titleFont);
    for (QLabel* label : {m_placeholderTitle, m_placeholderDescription}) {
        label->setTextFormat(Qt::PlainText);  // package names come from the phone
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
        placeholderLayout->addWidget(label);
    }
    QPalette dimmed = m_placeholderDescription->palette();
    dimmed.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_placeholderDescription->setPalette(dimmed);
    placeholderLayout->addStretch(1);

    auto* content = new QGridLayout;
    content->addWidget(m_list, 0, 0);
    content->addWidget(m_placeholder, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addLayout(content, 1);
}

QString LogcatView::title() const {
    const auto& package = device.foregroundPackage().get();
    if (logcat.followsApp.get() && package)
        return fromUtf8(*package);
    return QStringLiteral("Logcat");
}

QString LogcatView::placeholderTitle() const {
    return device.activeConnection() ? QStringLiteral("Waiting for Logs") : QStringLiteral("No Android Phone");
}

QString LogcatView::placeholderDescription() const {
    if (!logcat.followsApp.get())
        return QStringLiteral("Showing logs of the whole phone.");
    const auto& package = device.foregroundPackage().get();
    return QStringLiteral("Showing logs of %1.").arg(package ? fromUtf8(*package) : QStringLiteral("the app on screen"));
}

// Reads the model and writes only widgets, so any observer may call it. Checking one segment
// unchecks the other, as the group is exclusive. The title goes to window(), the top-level widget
// that holds this view, or the view itself if it has no parent.
void LogcatView::refresh() {
    (logcat.followsApp.get() ? m_appOnScreen : m_wholePhone)->setChecked(true);
    const bool running = logcat.isRunning.get();
    m_pause->setText(running ? QStringLiteral("Pause") : QStringLiteral("Resume"));
    m_pause->setIcon(symbolIcon(running ? "pause.fill" : "play.fill"));
    m_placeholderTitle->setText(placeholderTitle());
    m_placeholderDescription->setText(placeholderDescription());
    m_placeholder->setVisible(logcat.lines().empty());
    window()->setWindowTitle(title());
}

void LogcatView::showNewLines() {
    // The rows have to be synced before scrollToBottom(), which can only reach rows the list
    // already has.
    m_rows->sync();
    m_placeholder->setVisible(logcat.lines().empty());
    const std::int64_t newest = logcat.lines().empty() ? 0 : logcat.lines().back().id;
    // Id 0 stands for an empty log. With 41 shown last, a newest id of 45 is an arrival; after a
    // clear the newest is 0, which is none, and a following 46 counts again. A pass that finds the
    // same newest id doesn't scroll.
    const bool arrived = newest != 0 && newest != m_newestShown;
    m_newestShown = newest;
    // Without a filter the newest line stays in view, wherever the user scrolled.
    if (arrived && logcat.filter.get().empty())
        m_list->scrollToBottom();
}

void LogcatView::copySelection() {
    QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    // selectedIndexes() promises no order, so rows picked as 7 and then 3 are sorted to be copied
    // as 3, 7. With nothing selected the clipboard keeps its content.
    std::sort(selected.begin(), selected.end(), [](const auto& a, const auto& b) { return a.row() < b.row(); });
    QStringList texts;
    for (const QModelIndex& index : selected)
        texts << index.data().toString();
    if (!texts.isEmpty())
        QApplication::clipboard()->setText(texts.join(QLatin1Char('\n')));
}

void LogcatView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    // Spontaneous events come from the window system, such as restoring a minimised window. Only a
    // show made by the program starts the stream, so a paused log stays paused across minimising;
    // closing and reopening the window does start it again.
    if (!event->spontaneous())
        logcat.start(m_source);
}

void LogcatView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The counterpart of showEvent(): a minimised window keeps its stream, a hidden one stops it.
    if (!event->spontaneous())
        logcat.stop();
}

}  // namespace mirovan
