/*
 * Opens a window-modal file dialog without blocking its caller and, once a file is picked, hands
 * the path to the device viewer as encoded bytes; a cancelled dialog hands over nothing.
 */
#include "stage/canvas/ServerFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "device/viewer/DeviceViewerModel.h"

namespace mirovan {

void chooseScrcpyServerFile(QWidget* parent, DeviceViewerModel& device) {
    // Where a downloaded server most likely lies.
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    auto* dialog = new QFileDialog(parent, QStringLiteral("Choose the scrcpy server 4.1 file"),
                                   QDir(downloads).exists() ? downloads : QDir::homePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
    // The dialog is the connection's context, so the connection ends with it; `device` is held by
    // reference.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [&device](const QString& file) {
        device.chooseServerFile(QFile::encodeName(file).toStdString());
    });
    dialog->open();
}

}  // namespace mirovan
