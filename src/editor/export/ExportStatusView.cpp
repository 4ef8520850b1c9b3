/*
 * Shows the exporter's state as one of four stacked pages. The constructor builds the pages, then
 * show() runs for the current state and again for each change the observer reports. A finished
 * movie makes loadChoices() read the file on the background executor and post the result to the
 * main one, where fillCompressMenu() rebuilds the menu. The m_alive token ties the two halves
 * together: an answer is used only while the token it was requested with still exists. Open,
 * reveal and compress are passed on to the exporter.
 */
#include "editor/export/ExportStatusView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "editor/export/CompressionChoices.h"
#include "editor/model/ExportPresets.h"
#include "platform/core/MainExecutor.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

// These are indexes into m_pages, so their order must match the order in which the constructor
// adds the pages.
enum Page { idlePage, exportingPage, finishedPage, failedPage };

// A label that elides its text in the middle to the width it gets.
class MiddleElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The whole text is kept apart because text() holds the shortened one. Eliding from m_full
    // each time brings letters back when the label widens.
    void setFullText(const QString& text) {
        m_full = text;
        setToolTip(text);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        elide();
    }
    // Without a small minimum width, the text now shown would stop the layout from making the
    // label narrower.
    QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }

private:
    void elide() { setText(fontMetrics().elidedText(m_full, Qt::ElideMiddle, width())); }
    QString m_full;
};

// The finished file's actions: as titles alone where the row has room, else as symbols
// alone (the same buttons, help texts and order).
class ActionRow : public QWidget {
public:
    ActionRow(QWidget* parent, std::vector<QToolButton*> titled) : QWidget(parent), m_titled(std::move(titled)) {}
    // Starts from titles on each call, so a row that has widened gets them back, then measures. If
    // the titled row wants 300 and the width is 260, it changes to symbols.
    void fit() {
        const int room = width();
        setStyle(Qt::ToolButtonTextOnly);
        if (layout() && layout()->sizeHint().width() > room)
            setStyle(Qt::ToolButtonIconOnly);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        fit();
    }
    // A minimum width of 0 lets the row become narrower than its titled buttons, which is the case
    // fit() handles.
    QSize minimumSizeHint() const override { return {0, QWidget::minimumSizeHint().height()}; }

private:
    void setStyle(Qt::ToolButtonStyle style) {
        for (QToolButton* button : m_titled)
            button->setToolButtonStyle(style);
        // fit() reads the size hint straight after this, so the one cached for the former style
        // has to be dropped.
        if (layout())
            layout()->invalidate();
    }
    std::vector<QToolButton*> m_titled;
};

// Lays the items out from left to right; a null item becomes a stretch.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> items) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : items) {
        if (item)
            layout->addWidget(item);
        else
            layout->addStretch();
    }
    return holder;
}

QLabel* icon(const char* symbol, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(symbolPixmap(symbol, 16, color));
    return label;
}

}  // namespace

ExportStatusView::ExportStatusView(ProjectExporter& exporter, MainExecutor& main, Executor& background,
                                   QWidget* parent)
    : QWidget(parent), m_exporter(exporter), m_main(main), m_background(background) {
    m_pages = new QStackedLayout(this);
    // The idle page is an empty widget that keeps index 0 taken.
    m_pages->addWidget(new QWidget(this));

    auto* exporting = new QWidget(this);
    auto* exportingColumn = new QVBoxLayout(exporting);
    exportingColumn->setContentsMargins(0, 0, 0, 0);
    m_status = new QLabel(exporting);
    m_progress = new QProgressBar(exporting);
    m_progress->setTextVisible(false);
    exportingColumn->addWidget(m_status);
    exportingColumn->addWidget(m_progress);
    m_pages->addWidget(exporting);

    auto* finished = new QWidget(this);
    auto* finishedColumn = new QVBoxLayout(finished);
    finishedColumn->setContentsMargins(0, 0, 0, 0);
    finishedColumn->setSpacing(10);
    auto* fileName = new MiddleElidedLabel(finished);
    fileName->setTextFormat(Qt::PlainText);
    m_fileName = fileName;
    finishedColumn->addWidget(row(finished, {icon("checkmark.circle.fill", QColor(52, 199, 89), finished), m_fileName}));
    // What the movie lacks, such as a song that couldn't be read.
    m_warning = new QLabel(finished);
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    m_warning->hide();
    finishedColumn->addWidget(m_warning);
    m_compress = new QToolButton(finished);
    m_compress->setText(QStringLiteral("Compress"));
    m_compress->setToolTip(QStringLiteral("Save a smaller 10-bit HEVC copy next to this video"));
    // A click opens the menu at once, as the button has no action of its own.
    m_compress->setPopupMode(QToolButton::InstantPopup);
    m_compressMenu = new QMenu(m_compress);
    m_compress->setMenu(m_compressMenu);
    m_open = new QToolButton(finished);
    m_open->setText(QStringLiteral("Open"));
    m_open->setIcon(symbolIcon("play.rectangle"));
    m_open->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_open->setToolTip(QStringLiteral("Open the video"));
    connect(m_open, &QToolButton::clicked, this, [this] { m_exporter.openResult(); });
    m_reveal = new QToolButton(finished);
    m_reveal->setText(QStringLiteral("Show in Files"));
    m_reveal->setIcon(symbolIcon("folder"));
    m_reveal->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_reveal->setToolTip(QStringLiteral("Show the video in Files"));
    connect(m_reveal, &QToolButton::clicked, this, [this] { m_exporter.revealResult(); });
    // Compress is not in this list, so its style stays as it is, though its width still counts
    // when fit() measures the row.
    auto* actions = new ActionRow(finished, {m_open, m_reveal});
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->addWidget(m_compress);
    actionsLayout->addStretch();
    actionsLayout->addWidget(m_open);
    actionsLayout->addWidget(m_reveal);
    finishedColumn->addWidget(actions);
    m_pages->addWidget(finished);

    auto* failed = new QWidget(this);
    m_failure = new QLabel(failed);
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    auto* failedRow = new QHBoxLayout(failed);
    failedRow->setContentsMargins(0, 0, 0, 0);
    failedRow->addWidget(icon("exclamationmark.triangle.fill", QColor(255, 59, 48), failed), 0, Qt::AlignTop);
    failedRow->addWidget(m_failure, 1);
    m_pages->addWidget(failed);

    // Offers the default option before any file has been read.
    fillCompressMenu();
    m_observer = m_exporter.observeState([this](const ProjectExporter::State& state) { show(state); });
    // The exporter may already be past idle when the view is built, so its state is shown now and
    // not first at the next change.
    show(m_exporter.state());
}

// Destroying m_alive, the token's only owner, is what tells a pending answer that the view is
// gone.
ExportStatusView::~ExportStatusView() = default;

void ExportStatusView::show(const ProjectExporter::State& state) {
    using Kind = ProjectExporter::State::Kind;
    // Idle, it shows nothing and takes no room: the pages' layout would keep the height
    // of its tallest page under the card or sheet that holds it.
    setVisible(state.kind != Kind::idle);
    switch (state.kind) {
    case Kind::idle: m_pages->setCurrentIndex(idlePage); break;
    case Kind::exporting:
        m_status->setText(QStringLiteral("Exporting\u2026"));
        // The range is set each time because compressing leaves it at 0 to 0, which would hold the
        // value at 0. A progress of 0.25 becomes 250 of 1000.
        m_progress->setRange(0, 1000);
        m_progress->setValue(int(state.progress * 1000));
        m_pages->setCurrentIndex(exportingPage);
        break;
    case Kind::compressing:
        m_status->setText(QStringLiteral("Compressing for sharing\u2026"));
        // An empty range turns the bar into a busy indicator that shows no amount.
        m_progress->setRange(0, 0);
        m_pages->setCurrentIndex(exportingPage);
        break;
    case Kind::finished:
        // The cast holds because the constructor stores a MiddleElidedLabel here. A plain
        // setText() would be overwritten at the next resize.
        static_cast<MiddleElidedLabel*>(m_fileName)->setFullText(QString::fromStdString(state.url.filename().string()));
        m_warning->setText(QString::fromStdString(state.message));
        m_warning->setVisible(!state.message.empty());
        m_pages->setCurrentIndex(finishedPage);
        loadChoices(state.url);
        break;
    case Kind::failed:
        m_failure->setText(QString::fromStdString(state.message));
        m_pages->setCurrentIndex(failedPage);
        break;
    }
}

void ExportStatusView::loadChoices(const std::filesystem::path& url) {
    // The same finished state can be shown more than once; the file is read only when the path
    // differs from the last one.
    if (url == m_loadedURL)
        return;
    m_loadedURL = url;
    // A newer file or a closed view makes the answer stale.
    m_alive = std::make_shared<int>(0);
    std::weak_ptr<int> alive = m_alive;
    // The background task uses this reference and its own copy of the path. It only passes `this`
    // along without touching it, since the view may be destroyed in the meantime.
    MainExecutor& main = m_main;
    m_background.post([this, alive, url, &main] {
        auto choices = compressionChoices(url);
        main.post([this, alive, choices = std::move(choices)] {
            // Checked in the same main task that uses the view, before any member is touched.
            if (alive.expired())
                return;
            m_options = choices;
            fillCompressMenu();
        });
    });
}

void ExportStatusView::fillCompressMenu() {
    // clear() also deletes the old actions that the menu owns, and their connections go with them.
    m_compressMenu->clear();
    for (const CompressionTarget& target : m_options) {
        QAction* entry = m_compressMenu->addAction(QString::fromStdString(title(target)));
        // The target is captured by value because m_options is replaced when new choices arrive.
        connect(entry, &QAction::triggered, this, [this, target] { m_exporter.compress(target); });
    }
}

}  // namespace mirovan
