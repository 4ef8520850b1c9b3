/*
 * Builds the projects window and keeps it in step with the library model, the recorder and the
 * import flow. Changes arrive through four watches: items and search text lead to showContent,
 * which picks one of three stacked pages, a new clip reloads the library, and a change in the
 * import flow leads to followImport, which opens or closes the sheet. User input goes the other
 * way, into the models and callbacks, and comes back through those watches. The drop overlay lies
 * outside the layout and is sized by hand.
 */
#include "library/LibraryView.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "library/ImportDropOverlay.h"
#include "library/ImportFailureAlert.h"
#include "library/ImportVideoSheet.h"
#include "library/LibraryCard.h"
#include "library/LibraryGrid.h"
#include "library/model/LibraryModel.h"
#include "library/VideoImportFlow.h"
#include "media/recording/StageRecorder.h"
#include "platform/qt/ShowInFiles.h"
#include "ui/PlainLabel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

QLabel* centredLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text, because the no-results title contains what the user typed: a search for "<b>"
    // must appear as those characters and not as formatting.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QToolButton* toolbarButton(const QString& title, std::string_view symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setIcon(symbolIcon(symbol));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

// The first file URL of a drag, if any.
std::optional<std::filesystem::path> firstLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return std::nullopt;
    // Only the first URL counts: a drag that starts with a web address is refused even if a local
    // file follows, and further files after the first are ignored.
    const QUrl first = data->urls().first();
    if (!first.isLocalFile())
        return std::nullopt;
    return std::filesystem::path(first.toLocalFile().toStdString());
}

}  // namespace

LibraryView::LibraryView(LibraryModel& library, StageRecorder& recorder, VideoImportFlow& importFlow,
                         std::function<void(const std::filesystem::path&)> onOpen, std::function<void()> onRecord,
                         MainExecutor& main, LibraryStills::Decoder decodeStill, QWidget* parent)
    : QWidget(parent),
      library(library),
      recorder(recorder),
      importFlow(importFlow),
      onOpen(std::move(onOpen)),
      onRecord(std::move(onRecord)),
      m_stills(main, std::move(decodeStill)) {
    setObjectName(QStringLiteral("libraryView"));
    setMinimumSize(560, 420);
    // Without this the widget gets none of the drag and drop events handled below.
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(12, 8, 12, 8);
    auto* importButton = toolbarButton(QStringLiteral("Import Video\u2026"), "square.and.arrow.down", this);
    importButton->setObjectName(QStringLiteral("libraryImportButton"));
    importButton->setToolTip(QStringLiteral("Import a screen recording from your phone (Ctrl+Shift+I)"));
    // Written with this-> because the constructor's parameter of the same name hides the member,
    // and the lambda captures only the view.
    connect(importButton, &QToolButton::clicked, this, [this] { this->importFlow.chooseVideo(this); });
    auto* folderButton = toolbarButton(QStringLiteral("Open Folder"), "folder", this);
    folderButton->setObjectName(QStringLiteral("libraryOpenFolderButton"));
    connect(folderButton, &QToolButton::clicked, this, [this] { this->library.openFolder(); });
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("librarySearch"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(260);
    m_search->setText(QString::fromStdString(library.search.get()));
    // textEdited fires for the user's edits and not for setText, so text written into the field by
    // code is not sent back to the model.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { this->library.search = text.toStdString(); });
    toolbar->addWidget(importButton);
    toolbar->addWidget(folderButton);
    toolbar->addStretch();
    toolbar->addWidget(m_search);
    column->addLayout(toolbar);

    m_pages = new QStackedWidget(this);
    // The order in which pages are added is their index, which showContent relies on: 0 is the
    // empty state, 1 no results, 2 the banner with the grid.
    m_pages->addWidget(makeEmptyState());
    m_noResults = new QWidget(this);
    m_noResults->setObjectName(QStringLiteral("libraryNoResults"));
    m_pages->addWidget(m_noResults);
    auto* gridPage = new QWidget(this);
    auto* gridColumn = new QVBoxLayout(gridPage);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    gridColumn->setSpacing(0);
    auto* bannerRow = new QHBoxLayout;
    bannerRow->setContentsMargins(LibraryGrid::kPadding, LibraryGrid::kPadding, LibraryGrid::kPadding, 0);
    bannerRow->addWidget(new ImportHintBanner(gridPage));
    gridColumn->addLayout(bannerRow);
    // The grid knows only these callbacks; opening is left to the window's owner, and moving to
    // the trash to the library, whose item list then drives what is shown.
    m_grid = new LibraryGrid(m_stills,
                             {.open = [this](const std::filesystem::path& bundle) { this->onOpen(bundle); },
                              .showInFiles = [](const std::filesystem::path& bundle) { showInFiles(bundle); },
                              .moveToTrash =
                                  [this](const std::filesystem::path& bundle) { this->library.moveToTrash(bundle); }},
                             gridPage);
    gridColumn->addWidget(m_grid, 1);
    m_pages->addWidget(gridPage);
    column->addWidget(m_pages, 1);

    // A direct child outside the layout, so that it can cover the toolbar and pages together. It
    // starts hidden and is shown only during a drag.
    m_overlay = new ImportDropOverlay(QStringLiteral("Drop to import this recording"), std::nullopt, this);
    m_overlay->hide();

    m_itemsWatch = library.items.observe([this](const auto&) { showContent(); });
    m_searchWatch = library.search.observe([this](const std::string& text) {
        // Only a text that differs is written into the field. Doing it on every keystroke would
        // move the cursor to the end while the user types in the middle of a word.
        if (m_search->text().toStdString() != text)
            m_search->setText(QString::fromStdString(text));
        showContent();
    });
    m_clipWatch = recorder.lastClip.observe([this](const auto&) { this->library.reload(); });
    m_importWatch = importFlow.changed().connect([this] { followImport(); });
    // Both run once by hand to take in what the models already hold: projects listed before the
    // window was built, or a video already waiting for its sheet.
    showContent();
    followImport();
}

LibraryView::~LibraryView() = default;

// Runs inside the constructor, after the initializer list, so the callbacks and models its buttons
// use are already set. The import button takes the same path as the one in the toolbar.
QWidget* LibraryView::makeEmptyState() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("libraryEmptyState"));
    auto* outer = new QVBoxLayout(page);
    outer->addStretch();
    auto* middle = new QHBoxLayout;
    outer->addLayout(middle);
    outer->addStretch();
    // A column of its own width, so that the description wraps to its full height there
    // (a wrapping label centred by the layout gets a guessed width and is cut).
    auto* content = new QWidget(page);
    content->setObjectName(QStringLiteral("libraryEmptyContent"));
    content->setFixedWidth(kEmptyStateWidth);
    // The stretches on both sides, together with those above and below, keep the fixed-width
    // column in the middle at any window size.
    middle->addStretch();
    middle->addWidget(content);
    middle->addStretch();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* symbol = new QLabel(content);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(symbolPixmap("film.stack", 48, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    column->addWidget(symbol);
    auto* title = centredLabel(QStringLiteral("No Projects Yet"), content);
    restyleFont(title, 1.5, QFont::DemiBold);
    column->addWidget(title);
    auto* description = centredLabel(
        QStringLiteral("Drop a screen recording here, or record one on the stage. Every project is saved here to edit and export."),
        content);
    description->setObjectName(QStringLiteral("libraryEmptyDescription"));
    description->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(description);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* record = new QPushButton(QStringLiteral("Record"), content);
    record->setObjectName(QStringLiteral("libraryRecordButton"));
    connect(record, &QPushButton::clicked, this, [this] { onRecord(); });
    auto* importButton = new QPushButton(QStringLiteral("Import Video\u2026"), content);
    importButton->setObjectName(QStringLiteral("libraryEmptyImportButton"));
    connect(importButton, &QPushButton::clicked, this, [this] { importFlow.chooseVideo(this); });
    buttons->addWidget(record);
    buttons->addWidget(importButton);
    buttons->addStretch();
    column->addLayout(buttons);
    return page;
}

// Chooses the page and fills the grid. The unfiltered list is tested first, so a library without
// projects shows the first-use page even while a search text is set.
void LibraryView::showContent() {
    if (library.items.get().empty()) {
        // The grid is emptied although its page is hidden, so its items don't go on naming
        // projects that are no longer shown.
        m_grid->setItems({});
        m_pages->setCurrentIndex(0);
        return;
    }
    std::vector<LibraryItem> shown = library.filteredItems();
    if (shown.empty()) {
        // The page is rebuilt for each new search text. The old layout has to go first, since a
        // widget accepts no second one, and deleting a layout leaves its labels alive, so they are
        // deleted separately.
        delete m_noResults->layout();
        qDeleteAll(m_noResults->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        auto* column = new QVBoxLayout(m_noResults);
        column->addStretch();
        // Surrounding spaces are cut for display only: a search for "  demo " is shown as “demo”,
        // while the model keeps the text as typed.
        auto* title = centredLabel(QStringLiteral("No Results for \u201C%1\u201D")
                                       .arg(QString::fromStdString(library.search.get()).trimmed()),
                                   m_noResults);
        title->setObjectName(QStringLiteral("libraryNoResultsTitle"));
        restyleFont(title, 1.5, QFont::DemiBold);
        column->addWidget(title);
        auto* hint = centredLabel(QStringLiteral("Check the spelling or try a new search."), m_noResults);
        hint->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(hint);
        column->addStretch();
        m_grid->setItems({});
        m_pages->setCurrentIndex(1);
        return;
    }
    m_grid->setItems(std::move(shown));
    m_pages->setCurrentIndex(2);
}

// Brings the sheet in line with the flow's pending video. A video without a sheet opens one, a
// sheet without a video is closed, and in the other two cases nothing happens, so it can be called
// after any change.
void LibraryView::followImport() {
    if (importFlow.pending() && !m_sheet) {
        m_sheet = new ImportVideoSheet(importFlow, *importFlow.pending(), this);
        // The sheet can also be destroyed without passing through the branch below; clearing the
        // pointer lets the next pending video open a new one.
        connect(m_sheet, &QObject::destroyed, this, [this] { m_sheet = nullptr; });
        m_sheet->open();
    } else if (!importFlow.pending() && m_sheet) {
        // The pointer is cleared before the call, so a followImport triggered by the closing would
        // not find the sheet again. The flow's pending video is already empty at this point.
        std::exchange(m_sheet, nullptr)->closeWithoutClearing();
    }
    ImportFailureAlert::follow(importFlow, this);
}

void LibraryView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read again at each show, so projects added or removed while the window was hidden are picked
    // up.
    library.reload();
    // A turn of its own while the folder is read, so the grid's first paint stays short.
    QTimer::singleShot(0, this,
                       [this] { LibraryCard::prepare(m_grid->font(), m_grid->palette(), m_grid->devicePixelRatioF()); });
}

void LibraryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}

void LibraryView::setDropTargeted(bool targeted) {
    // Sized before it becomes visible, so that it covers the window from its first paint, and
    // raised above siblings created after it.
    m_overlay->setGeometry(rect());
    m_overlay->setVisible(targeted);
    if (targeted)
        m_overlay->raise();
}

void LibraryView::dragEnterEvent(QDragEnterEvent* event) {
    // Only local files: a web address is never fetched.
    if (!firstLocalFile(event->mimeData()))
        return event->ignore();
    event->acceptProposedAction();
    setDropTargeted(true);
}

void LibraryView::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void LibraryView::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the overlay is hidden here, before the check that
    // may refuse the data.
    setDropTargeted(false);
    const auto file = firstLocalFile(event->mimeData());
    if (!file)
        return event->ignore();
    event->acceptProposedAction();
    // The flow keeps the probe: it goes on if the window closes and stops when the program quits.
    importFlow.start(importFlow.open(*file));
}

}  // namespace mirovan
