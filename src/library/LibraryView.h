#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

#include "library/model/LibraryStills.h"
#include "platform/core/Signal.h"

class QLineEdit;
class QStackedWidget;

namespace mirovan {

class ImportDropOverlay;
class ImportVideoSheet;
class LibraryGrid;
class LibraryModel;
class MainExecutor;
class StageRecorder;
class VideoImportFlow;

// The projects window: a search field and the import and folder buttons above either
// the first-use empty state, the no-results view, or the hint banner and the project
// grid. A file dropped anywhere goes to the shared import flow, whose sheet and "Can't
// Import" alert this window shows. Everything it shows lives in the two models.
class LibraryView : public QWidget {
public:
    LibraryView(LibraryModel& library, StageRecorder& recorder, VideoImportFlow& importFlow,
                std::function<void(const std::filesystem::path&)> onOpen, std::function<void()> onRecord,
                MainExecutor& main, LibraryStills::Decoder decodeStill, QWidget* parent = nullptr);
    ~LibraryView() override;

    // The first-use empty state's column.
    static constexpr int kEmptyStateWidth = 420;

    LibraryModel& library;
    StageRecorder& recorder;
    VideoImportFlow& importFlow;
    const std::function<void(const std::filesystem::path&)> onOpen;
    const std::function<void()> onRecord;

    LibraryGrid& grid() { return *m_grid; }
    LibraryStills& stills() { return m_stills; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* makeEmptyState();
    void showContent();
    void followImport();
    void setDropTargeted(bool targeted);

    LibraryStills m_stills;
    QLineEdit* m_search;
    QStackedWidget* m_pages;
    QWidget* m_noResults;
    LibraryGrid* m_grid;
    ImportDropOverlay* m_overlay;
    ImportVideoSheet* m_sheet = nullptr;
    Connection m_itemsWatch;
    Connection m_searchWatch;
    Connection m_clipWatch;
    Connection m_importWatch;
};

}  // namespace mirovan
