/*
 * Turns a panel's frame into four whole numbers in one string and back, and keeps it in the
 * settings under the caller's key. Restoring gives nothing without settings, for malformed text or
 * for a centre on no current screen, so callers need a place of their own to fall back on.
 */
#include "presenting/SavedPanelFrame.h"

#include <QGuiApplication>
#include <QPoint>

#include <cmath>
#include <sstream>

#include "platform/core/SettingsStore.h"

namespace mirovan::floating {

std::string panelFrameText(const Rect& frame) {
    std::ostringstream text;
    // Fractions are rounded away: a left edge of 10.4 comes back as 10.
    text << std::lround(frame.minX()) << ' ' << std::lround(frame.minY()) << ' ' << std::lround(frame.width()) << ' '
         << std::lround(frame.height());
    return text.str();
}

std::optional<Rect> parsePanelFrame(const std::string& text) {
    std::istringstream in(text);
    Rect frame;
    if (!(in >> frame.origin.x >> frame.origin.y >> frame.size.width >> frame.size.height) || frame.isEmpty())
        return std::nullopt;
    // Anything but white space after the fourth number rejects the whole text.
    std::string rest;
    if (in >> rest)
        return std::nullopt;
    return frame;
}

std::optional<Rect> restoredPanelFrame(const SettingsStore* settings, std::string_view key) {
    if (!settings)
        return std::nullopt;
    const auto saved = parsePanelFrame(settings->stringValue(key));
    // A place on a screen that has gone is no place to show a panel.
    if (!saved || !QGuiApplication::screenAt(QPoint(int(std::lround(saved->midX())), int(std::lround(saved->midY())))))
        return std::nullopt;
    return saved;
}

void savePanelFrame(SettingsStore* settings, std::string_view key, const Rect& frame) {
    if (settings)
        settings->setString(key, panelFrameText(frame));
}

}  // namespace mirovan::floating
