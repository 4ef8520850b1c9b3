/*
 * Shows a one-line note whose wording depends on how many suggested zooms the project's edits
 * hold. The constructor writes the text once and then watches the model's revision; each change
 * recounts from the current edits, so no count is stored. The editor is held by reference and must
 * outlive the note.
 */
#include "library/ImportedVideoNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>

#include "editor/model/EditorModel.h"
#include "editor/timeline/ObserveModel.h"
#include "ui/PlainLabel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

ImportedVideoNotice::ImportedVideoNotice(EditorModel& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("importedVideoNotice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap("sparkle.magnifyingglass", 16, QColor(175, 82, 222), devicePixelRatioF()));
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    m_message = plainLabel(QString(), this);
    m_message->setObjectName(QStringLiteral("importedVideoNoticeMessage"));
    m_message->setWordWrap(true);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_message, 1);
    auto* hide = new QToolButton(this);
    hide->setObjectName(QStringLiteral("importedVideoNoticeHide"));
    hide->setAutoRaise(true);
    hide->setIcon(symbolIcon("xmark"));
    hide->setToolTip(QStringLiteral("Hide"));
    hide->setAccessibleName(QStringLiteral("Hide"));
    hide->setFocusPolicy(Qt::NoFocus);
    // The button variable is also called hide, so this-> is needed to reach the widget's own
    // method.
    connect(hide, &QToolButton::clicked, this, [this] { this->hide(); });
    row->addWidget(hide, 0, Qt::AlignVCenter);

    m_message->setText(message(editor.edits()));
    // The revision number serves only as a trigger; the text is rebuilt from the edits themselves.
    m_revisionWatch = observeModel(editor.editsRevision(), [this](int) { m_message->setText(message(m_editor.edits())); });
}

// Only zooms whose origin is still "suggested" count. One gives "1 zoom", three give "3 zooms".
// With none left the first sentence returns, even if zooms of another origin exist.
QString ImportedVideoNotice::message(const ProjectEdits& edits) {
    const auto suggested = std::count_if(edits.zooms.begin(), edits.zooms.end(),
                                         [](const ZoomBlock& zoom) { return zoom.origin == ZoomOrigin::suggested; });
    if (suggested == 0)
        return QStringLiteral("Imported video: there is no tap data, so add zooms yourself with the Zoom track.");
    return QStringLiteral("Imported video: %1 %2 suggested from screen changes. Keep, move or delete them in the Zoom "
                          "track.")
        .arg(suggested)
        .arg(suggested == 1 ? QStringLiteral("zoom") : QStringLiteral("zooms"));
}

void ImportedVideoNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A faint fill of the text colour, as quiet as the note itself.
    QColor fill = palette().color(QPalette::WindowText);
    // The product is an opacity of 0.048, just under 5 percent.
    fill.setAlphaF(0.6 * 0.08);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, fill);
}

}  // namespace mirovan
