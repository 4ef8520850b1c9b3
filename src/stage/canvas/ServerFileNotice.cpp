/*
 * Lays out a warning symbol, a wrapped problem text and a button, and follows the device viewer's
 * server file problem: the subscription fills the text and shows or hides the whole widget, while
 * the button opens the file chooser.
 */
#include "stage/canvas/ServerFileNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/viewer/DeviceViewerModel.h"
#include "stage/canvas/ServerFileChooser.h"
#include "ui/PlainLabel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

ServerFileNotice::ServerFileNotice(DeviceViewerModel& device, QWidget* parent)
    : QWidget(parent),
      m_problem(wrappedPlainLabel(QString(), this)),
      m_choose(new QPushButton(QString::fromUtf8(kChooseServerFileTitle), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap("exclamationmark.triangle", 22, QColor(255, 149, 0), devicePixelRatioF()));
    row->addWidget(symbol, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(8);
    text->addWidget(m_problem);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_choose);
    buttons->addStretch();
    text->addLayout(buttons);
    row->addLayout(text, 1);
    // The sheet goes over the whole window, not over this widget, which hides as soon as the
    // problem is gone.
    connect(m_choose, &QPushButton::clicked, this, [this, &device] { chooseScrcpyServerFile(window(), device); });
    // A cleared problem empties the text as well as hiding the widget.
    m_watch = device.serverFile().problem.subscribe([this](const std::optional<std::string>& problem) {
        m_problem->setText(QString::fromStdString(problem.value_or(std::string())));
        setVisible(problem.has_value());
    });
}

}  // namespace mirovan
