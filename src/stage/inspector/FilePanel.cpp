#include "stage/inspector/FilePanel.h"

#include <QFileDialog>

namespace mirovan {

void openFilePanel(QFileDialog* panel, const QString& filter, std::function<void(std::filesystem::path)> chosen) {
    panel->setNameFilter(filter);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(panel, &QFileDialog::fileSelected, panel, [chosen = std::move(chosen)](const QString& file) {
        if (!file.isEmpty())
            chosen(std::filesystem::path(file.toStdString()));
    });
    panel->open();
}

}  // namespace mirovan
