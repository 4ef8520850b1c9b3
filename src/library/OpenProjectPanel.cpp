/*
 * Adapts Qt's file dialog so that a project folder behaves like a file. A proxy model hides
 * ordinary files and makes bundles look like leaves, and two routes lead to choose: accept, for
 * the button, and directoryEntered, for a bundle the dialog has stepped into. openProjectPanel
 * runs the dialog and passes on the result.
 */
#include "library/OpenProjectPanel.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace mirovan {

namespace {

// Folders to browse and bundles to choose; bundles have no children and a file's icon.
class ProjectEntries : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    bool hasChildren(const QModelIndex& parent) const override {
        // Without children a bundle can't be expanded in a tree view.
        return !isBundle(parent) && QSortFilterProxyModel::hasChildren(parent);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DecorationRole && index.column() == 0 && isBundle(index))
            return m_icons.icon(QFileIconProvider::File);
        return QSortFilterProxyModel::data(index, role);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Bundles are folders too, so this one test keeps both. Under any other source model
        // nothing is filtered.
        return !files || files->fileInfo(files->index(row, 0, parent)).isDir();
    }

private:
    bool isBundle(const QModelIndex& index) const {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // The index must be the proxy's own; it is mapped to the source before the file system
        // model is asked.
        return index.isValid() && files && OpenProjectPanel::isProjectBundle(files->fileInfo(mapToSource(index)));
    }

    QFileIconProvider m_icons;
};

}  // namespace

OpenProjectPanel::OpenProjectPanel(const std::filesystem::path& startFolder, QWidget* parent)
    : QFileDialog(parent, QStringLiteral("Open Project"), QString::fromStdString(startFolder.string())) {
    // The proxy model works only in Qt's own dialog, not in a native one.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setProxyModel(new ProjectEntries(this));
    // Opening a bundle (a double click) enters it like a folder: take that as choosing it.
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
        if (isProjectBundle(QFileInfo(folder)))
            choose(folder);
    });
}

bool OpenProjectPanel::isProjectBundle(const QFileInfo& entry) {
    // The last suffix counts, in exact case: the folder "demo.mirovan" is a bundle,
    // "demo.mirovan.old" is not, nor is a regular file with the right ending.
    return entry.isDir() && entry.suffix() == QStringLiteral("mirovan");
}

void OpenProjectPanel::choose(const QString& bundle) {
    m_chosen = std::filesystem::path(bundle.toStdString());
    // Skips QFileDialog::accept, which would browse into the folder instead of closing. The path
    // is stored first, ready when exec returns.
    QDialog::accept();
}

void OpenProjectPanel::accept() {
    const QStringList files = selectedFiles();
    if (files.size() == 1 && isProjectBundle(QFileInfo(files.constFirst()))) {
        choose(files.constFirst());
        return;
    }
    // A plain folder is browsed into.
    QFileDialog::accept();
}

void openProjectPanel(const std::filesystem::path& projectsFolder,
                      const std::function<void(const std::filesystem::path&)>& open, QWidget* parent) {
    OpenProjectPanel panel(projectsFolder, parent);
    // Cancelling, or accepting without a bundle, calls nothing.
    if (panel.exec() == QDialog::Accepted && panel.chosenProject())
        open(*panel.chosenProject());
}

}  // namespace mirovan
