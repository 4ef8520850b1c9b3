#include "editor/timeline/MusicPromptButton.h"

#include <QTimer>

#include "editor/model/EditorModel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

MusicPromptButton::MusicPromptButton(EditorModel& editor, QWidget* parent)
    : QPushButton(parent), m_editor(editor), m_reset(new QTimer(this)) {
    setToolTip(QStringLiteral("Copies a prompt with every tap, zoom and cut timed to the second. Works best with "
                              "Claude Code, which writes the track to the exact second. Music generators often "
                              "ignore timings. Then drop the song here."));
    m_reset->setSingleShot(true);
    // A coarse timer may end the two seconds up to a tenth of a second early.
    m_reset->setTimerType(Qt::PreciseTimer);
    m_reset->setInterval(kCopiedMilliseconds);
    connect(m_reset, &QTimer::timeout, this, [this] { setCopied(false); });
    connect(this, &QPushButton::clicked, this, [this] {
        m_editor.music().copyMusicPrompt();
        setCopied(true);
    });
    setCopied(false);
}

void MusicPromptButton::setCopied(bool copied) {
    const bool changed = copied != m_isCopied;
    m_isCopied = copied;
    setText(copied ? QStringLiteral("Copied") : QStringLiteral("Copy Music Prompt"));
    setIcon(symbolIcon(copied ? "checkmark" : "sparkles"));
    // The wait starts when the button turns to "Copied", not on every click.
    if (copied && changed)
        m_reset->start();
    else if (!copied)
        m_reset->stop();
}

void MusicPromptButton::hideEvent(QHideEvent* event) {
    setCopied(false);
    QPushButton::hideEvent(event);
}

}  // namespace mirovan
