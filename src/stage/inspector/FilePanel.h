#pragma once

#include <QString>

#include <filesystem>
#include <functional>

class QFileDialog;

namespace mirovan {

// Shows `panel` window-modal with `filter`; calls back only with a chosen file. The
// panel deletes itself when it closes.
void openFilePanel(QFileDialog* panel, const QString& filter, std::function<void(std::filesystem::path)> chosen);

}  // namespace mirovan
