#include "ui/SymbolIcons.h"

#include <QPainter>

#include <array>
#include <utility>

namespace mirovan {
namespace {

// Symbol → freedesktop icon name (the symbolic variants of the Adwaita theme, which the
// program installs with its dependencies).
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kSymbols{{
    {"checkmark", "object-select-symbolic"},
    {"chevron.up.chevron.down", "pan-down-symbolic"},
    {"tv", "video-display-symbolic"},
    {"desktopcomputer", "computer-symbolic"},
    {"wifi", "network-wireless-symbolic"},
    {"cable.connector", "media-removable-symbolic"},
    {"smartphone", "phone-symbolic"},
    {"film", "folder-videos-symbolic"},
    {"film.stack", "folder-videos-symbolic"},
    {"shippingbox", "package-x-generic-symbolic"},
    {"camera", "camera-photo-symbolic"},
}};

void useInstalledThemeWhenNoneIsSet() {
    static const bool once = [] {
        // Outside a desktop session Qt names no theme; the program's own dependency then
        // supplies the icons.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)once;
}

}  // namespace

std::string_view symbolThemeName(std::string_view symbol) {
    for (const auto& [name, theme] : kSymbols)
        if (name == symbol)
            return theme;
    return {};
}

QIcon symbolIcon(std::string_view symbol) {
    useInstalledThemeWhenNoneIsSet();
    const std::string_view theme = symbolThemeName(symbol);
    if (theme.empty())
        return {};
    return QIcon::fromTheme(QString::fromUtf8(theme.data(), qsizetype(theme.size())));
}

QPixmap symbolPixmap(std::string_view symbol, int side, const QColor& color, qreal devicePixelRatio) {
    const QIcon icon = symbolIcon(symbol);
    if (icon.isNull())
        return {};
    QPixmap pixmap = icon.pixmap(QSize(side, side), devicePixelRatio);
    if (pixmap.isNull())
        return {};
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), pixmap.size()), color);
    return pixmap;
}

}  // namespace mirovan
