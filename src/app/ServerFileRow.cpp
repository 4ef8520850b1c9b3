/*
 * Shows the server file and its problem, and rewrites both labels when either value changes. The
 * button only opens the chooser; a new choice comes back through the two subscriptions.
 */
#include "app/ServerFileRow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/SettingsStore.h"
#include "stage/canvas/ServerFileChooser.h"
#include "ui/PlainLabel.h"

namespace mirovan {

ServerFileRow::ServerFileRow(DeviceViewerModel& device, QWidget* parent)
    : QWidget(parent),
      m_device(device),
      m_file(wrappedPlainLabel(QString(), this)),
      m_problem(wrappedPlainLabel(QString(), this)),
      m_change(new QPushButton(QStringLiteral("Change\u2026"), this)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(plainLabel(QStringLiteral("Scrcpy server file"), this), 0, 0);
    grid->addWidget(m_change, 0, 1, Qt::AlignRight);
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_file->setForegroundRole(QPalette::PlaceholderText);
    grid->addWidget(m_file, 1, 0, 1, 2);
    // A copy of the label's palette with only the text colour changed to orange.
    QPalette warning = m_problem->palette();
    warning.setColor(QPalette::WindowText, QColor(255, 149, 0));
    m_problem->setPalette(warning);
    grid->addWidget(m_problem, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    // window() is asked at the click, when the row already sits in its final window.
    connect(m_change, &QPushButton::clicked, this, [this] { chooseScrcpyServerFile(window(), m_device); });
    // The labels start empty and the constructor does not fill them itself, so their text comes
    // only through these subscriptions.
    const auto refreshes = [this](const auto&) { refresh(); };
    m_watches.push_back(device.serverFile().fileInUse.subscribe(refreshes));
    m_watches.push_back(device.serverFile().problem.subscribe(refreshes));
}

// Without a file the text is "None found" and no digest line follows, even if one is stored.
void ServerFileRow::refresh() {
    const auto& file = m_device.serverFile().fileInUse.get();
    QString text = file ? QString::fromStdString(file->string()) : QStringLiteral("None found");
    const std::string digest = m_device.settings().stringValue(ScrcpyServerChoice::digestSetting);
    // The digest belongs to the copy the program keeps, not to a file named elsewhere.
    if (file && !digest.empty() && *file == m_device.serverFile().ownCopy())
        text += QStringLiteral("\nSHA-256 ") + QString::fromStdString(digest);
    m_file->setText(text);
    const auto& problem = m_device.serverFile().problem.get();
    m_problem->setText(QString::fromStdString(problem.value_or(std::string())));
    // A hidden label takes no room in the grid, so the row shrinks when there is no problem.
    m_problem->setVisible(problem.has_value());
}

}  // namespace mirovan
