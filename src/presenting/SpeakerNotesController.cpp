/*
 * Builds the notes window on the first toggle and afterwards only changes its visibility, so the
 * view keeps its text, mode and scroll offset between showings.
 */
#include "presenting/SpeakerNotesController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace mirovan {

SpeakerNotesController::~SpeakerNotesController() = default;

void SpeakerNotesController::toggle() {
    if (m_panel && m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    if (!m_panel) {
        m_panel = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        m_panel->setWindowTitle(QStringLiteral("Speaker Notes"));
        auto* layout = new QVBoxLayout(m_panel.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // Made without a parent: adding it to the layout hands it to the panel, which deletes it,
        // so m_view is never deleted on its own.
        m_view = new SpeakerNotesView(m_settings, m_executor);
        layout->addWidget(m_view);
        m_panel->resize(440, 520);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            m_panel->move(screen->availableGeometry().center() - m_panel->rect().center());
    }
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

}  // namespace mirovan
