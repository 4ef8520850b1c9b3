/*
 * Shows one small line of text, or hides itself, depending on three observed values of the
 * wallpaper provider. The constructor builds the label and subscribes to access, exactness and
 * loading; a change in one of them runs follow(), which recomputes the single flag behind both the
 * visibility and text().
 */
#include "stage/inspector/WallpaperAccessNote.h"

#include <QHBoxLayout>
#include <QLabel>

#include "services/WallpaperProvider.h"
#include "ui/InspectorStyle.h"

namespace mirovan {

WallpaperAccessNote::WallpaperAccessNote(WallpaperProvider& wallpaper, QWidget* parent)
    : QWidget(parent), m_wallpaper(wallpaper) {
    setObjectName(QStringLiteral("wallpaperAccessNote"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_text = secondaryLabel("Approximate wallpaper.", this);
    QFont footnote = m_text->font();
    footnote.setPointSizeF(footnote.pointSizeF() - 1);
    m_text->setFont(footnote);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    m_accessWatch = wallpaper.access.observe([this](const WallpaperAccess&) { follow(); });
    m_exactWatch = wallpaper.isExact.observe([this](const bool&) { follow(); });
    m_loadedWatch = wallpaper.isLoaded.observe([this](const bool&) { follow(); });
    // Sets the flag and the visibility from the values as they stand now.
    follow();
}

// Goes by the flag and not by isVisible(), which is also false while a parent widget is hidden.
QString WallpaperAccessNote::text() const { return m_showsNote ? m_text->text() : QString(); }

void WallpaperAccessNote::follow() {
    // Granted access means the exact desktop is captured; the other states say so only
    // once a read has found no picture.
    m_showsNote = m_wallpaper.access.get() != WallpaperAccess::granted && m_wallpaper.isLoaded.get() &&
                  !m_wallpaper.isExact.get();
    setVisible(m_showsNote);
}

}  // namespace mirovan
