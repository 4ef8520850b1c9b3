/*
 * Turns a symbol name into a theme icon, and on request into a pixmap of one colour. The steps
 * build on each other: symbolPixmap() asks symbolIcon(), which makes sure a theme and its folders
 * are set and then asks symbolThemeName() for the name in the table. A symbol or icon that is not
 * found travels up as an empty value, so callers check for that rather than catch errors. The
 * state touched is Qt's own application-wide icon theme settings, adjusted once at the first icon
 * request.
 */
#include "ui/SymbolIcons.h"

#include <QPainter>
#include <QStandardPaths>

#include <array>
#include <utility>

namespace mirovan {
namespace {

// Symbol → freedesktop icon name (the symbolic variants of the Adwaita theme, which the
// program installs with its dependencies).
// Sized by its entries, so an added symbol changes one line.
constexpr std::pair<std::string_view, std::string_view> kSymbols[] = {
    {"checkmark", "object-select-symbolic"},
    {"doc.on.doc", "edit-copy-symbolic"},
    {"chevron.up.chevron.down", "pan-down-symbolic"},
    {"tv", "video-display-symbolic"},
    {"desktopcomputer", "computer-symbolic"},
    {"wifi", "network-wireless-symbolic"},
    {"battery.100percent", "battery-level-100-symbolic"},
    {"battery.75percent", "battery-level-70-symbolic"},
    {"battery.25percent", "battery-level-20-symbolic"},
    {"battery.0percent", "battery-level-0-symbolic"},
    {"battery.100percent.bolt", "battery-level-100-charged-symbolic"},
    {"leaf", "power-profile-power-saver-symbolic"},
    {"cable.connector", "media-removable-symbolic"},
    {"smartphone", "phone-symbolic"},
    {"iphone", "phone-symbolic"},
    {"power", "system-shutdown-symbolic"},
    {"square.and.arrow.down", "document-open-symbolic"},
    {"film", "folder-videos-symbolic"},
    {"film.stack", "folder-videos-symbolic"},
    {"shippingbox", "package-x-generic-symbolic"},
    {"camera", "camera-photo-symbolic"},
    {"xmark", "window-close-symbolic"},
    {"xmark.circle.fill", "window-close-symbolic"},
    {"iphone.gen3", "phone-symbolic"},
    {"mic", "audio-input-microphone-symbolic"},
    {"speaker.fill", "audio-volume-low-symbolic"},
    {"speaker.wave.3.fill", "audio-volume-high-symbolic"},
    {"speaker.wave.2.fill", "audio-volume-medium-symbolic"},
    {"speaker.slash", "audio-volume-muted-symbolic"},
    {"mic.fill", "audio-input-microphone-symbolic"},
    {"mic.slash", "microphone-disabled-symbolic"},
    {"video.fill", "camera-video-symbolic"},
    {"video.slash", "camera-disabled-symbolic"},
    {"timer", "preferences-system-time-symbolic"},
    {"eye", "view-reveal-symbolic"},
    {"text.bubble", "media-view-subtitles-symbolic"},
    {"plus.magnifyingglass", "zoom-in-symbolic"},
    {"music.note", "audio-x-generic-symbolic"},
    {"person.wave.2.fill", "camera-web-symbolic"},
    {"person.crop.circle", "camera-web-symbolic"},
    {"stop.fill", "media-playback-stop-symbolic"},
    {"minus", "list-remove-symbolic"},
    {"slider.horizontal.3", "preferences-system-symbolic"},
    {"person.crop.rectangle", "camera-web-symbolic"},
    {"person.crop.circle.badge.xmark", "camera-web-symbolic"},
    {"person.crop.square", "avatar-default-symbolic"},
    {"square.on.square", "edit-copy-symbolic"},
    {"drop", "color-select-symbolic"},
    {"square.grid.3x3", "view-grid-symbolic"},
    {"rectangle.fill", "media-playback-stop-symbolic"},
    {"scope", "find-location-symbolic"},
    {"exclamationmark.triangle", "dialog-warning-symbolic"},
    {"wand.and.sparkles", "starred-symbolic"},
    {"sparkles", "starred-symbolic"},
    {"arrow.down.circle", "go-down-symbolic"},
    {"minus.circle", "list-remove-symbolic"},
    {"pin", "view-pin-symbolic"},
    {"arrow.up.and.down.square", "view-continuous-symbolic"},
    {"textformat", "format-text-plaintext-symbolic"},
    {"arrow.uturn.backward", "edit-undo-symbolic"},
    {"arrow.uturn.forward", "edit-redo-symbolic"},
    {"square.and.arrow.up", "document-send-symbolic"},
    {"sidebar.trailing", "sidebar-show-right-symbolic"},
    {"backward.end.fill", "media-skip-backward-symbolic"},
    {"play.fill", "media-playback-start-symbolic"},
    {"pause.fill", "media-playback-pause-symbolic"},
    {"play.rectangle", "media-playback-start-symbolic"},
    {"folder", "folder-symbolic"},
    {"exclamationmark.triangle.fill", "dialog-warning-symbolic"},
    {"checkmark.circle.fill", "emblem-ok-symbolic"},
    {"checkmark.circle", "emblem-ok-symbolic"},
    {"antenna.radiowaves.left.and.right", "network-transmit-receive-symbolic"},
    {"arrow.down.right.and.arrow.up.left", "zoom-fit-best-symbolic"},
    {"trash", "user-trash-symbolic"},
    {"text.alignleft", "format-justify-left-symbolic"},
    {"minus.magnifyingglass", "zoom-out-symbolic"},
    {"magnifyingglass", "edit-find-symbolic"},
    {"lock", "system-lock-screen-symbolic"},
    {"house", "go-home-symbolic"},
    {"chevron.backward", "go-previous-symbolic"},
    {"speaker.wave.1", "audio-volume-low-symbolic"},
    {"speaker.wave.3", "audio-volume-high-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"arrow.right", "go-next-symbolic"},
    {"sparkle.magnifyingglass", "system-search-symbolic"},
    {"hand.raised", "action-unavailable-symbolic"},
    {"hand.raised.slash", "action-unavailable-symbolic"},
    {"plus", "list-add-symbolic"},
    {"arrow.counterclockwise", "edit-undo-symbolic"},
    {"chevron.down", "pan-down-symbolic"},
    {"link", "insert-link-symbolic"},
    {"keyboard", "input-keyboard-symbolic"},
    {"airplane", "airplane-mode-symbolic"},
    {"bell.badge", "preferences-system-notifications-symbolic"},
    {"app.badge", "application-x-executable-symbolic"},
    {"circle.circle", "radio-checked-symbolic"},
    {"circle.lefthalf.filled", "display-brightness-symbolic"},
    {"button.programmable", "emblem-system-symbolic"},
    {"chevron.up", "pan-up-symbolic"},
    {"chevron.compact.left", "pan-start-symbolic"},
    {"ellipsis.circle", "view-more-symbolic"},
    {"iphone.slash", "view-conceal-symbolic"},
    {"rectangle.stack", "view-paged-symbolic"},
    {"rectangle.3.group", "view-app-grid-symbolic"},
    // The capture modes and the recording's controls.
    {"record.circle", "media-record-symbolic"},
    {"circle.fill", "media-record-symbolic"},
    {"pip.exit", "window-new-symbolic"},
    {"arrow.up.left.and.arrow.down.right", "view-fullscreen-symbolic"},
    {"rectangle.inset.filled.and.person.filled", "screen-shared-symbolic"},
    {"play", "media-playback-start-symbolic"},
    {"pause", "media-playback-pause-symbolic"},
    {"flag", "emoji-flags-symbolic"},
    // The background kinds.
    {"menubar.dock.rectangle", "preferences-desktop-wallpaper-symbolic"},
    {"paintpalette", "preferences-color-symbolic"},
    {"photo", "image-x-generic-symbolic"},
    {"tv.inset.filled", "video-display-symbolic"},
    // The phone-setup steps.
    {"hammer", "applications-engineering-symbolic"},
    {"hand.tap", "input-touchpad-symbolic"},
    {"captions.bubble", "media-view-subtitles-symbolic"},
    {"eye.slash", "view-conceal-symbolic"},
    {"line.3.horizontal", "open-menu-symbolic"},
    {"speaker.slash.fill", "audio-volume-muted-symbolic"},
    {"person.wave.2", "camera-web-symbolic"},
    {"arrow.left.and.right.square", "object-flip-horizontal-symbolic"},
    {"hare", "media-seek-forward-symbolic"},
    // The editor timeline's blocks: the zoom kinds, the mask effects and how masks move.
    {"viewfinder", "find-location-symbolic"},
    {"arrow.up.and.down.and.arrow.left.and.right", "view-fullscreen-symbolic"},
    {"drop.fill", "color-select-symbolic"},
    {"square.grid.2x2.fill", "view-grid-symbolic"},
    {"circle.dashed.inset.filled", "radio-checked-symbolic"},
    {"square.dashed", "edit-select-all-symbolic"},
    {"arrow.up.and.down", "object-flip-vertical-symbolic"},
    {"dot.viewfinder", "mark-location-symbolic"},
    {"text.viewfinder", "insert-text-symbolic"},
    // The timeline's other marks and buttons.
    {"flag.fill", "emoji-flags-symbolic"},
    {"hare.fill", "media-seek-forward-symbolic"},
    {"repeat", "media-playlist-repeat-symbolic"},
    {"scissors", "edit-cut-symbolic"},
    {"stop.circle.fill", "media-playback-stop-symbolic"},
    {"video.badge.plus", "camera-video-symbolic"},
    {"xmark.circle", "window-close-symbolic"},
};

// Changes QIcon's theme name and search paths for the whole application, not only for this table.
// A theme named by the desktop stays in place. An empty name is replaced, and so is hicolor, the
// bare fallback theme of the freedesktop icon scheme, which on its own usually lacks icons such as
// edit-copy-symbolic.
void useInstalledThemeWhenNoneIsSet() {
    // The initialiser of a function-local static runs once, so later icon requests pay only for a
    // check of it. It also means that a theme name or search path changed elsewhere afterwards is
    // left alone.
    static const bool once = [] {
        // Outside a desktop session Qt names no theme; the program's own dependency then
        // supplies the icons.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        // Nor do all of Qt's platforms look in the system's icon folders (the offscreen
        // one looks in none).
        QStringList folders = QIcon::themeSearchPaths();
        // locateAll() returns the existing icons folders of the generic data locations, the user's
        // before the system's; with /usr/local/share and /usr/share among them, that can add
        // /usr/local/share/icons and /usr/share/icons. Folders already listed are skipped and new
        // ones go to the end, so the paths Qt found itself keep their precedence.
        for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                               QStringLiteral("icons"), QStandardPaths::LocateDirectory))
            if (!folders.contains(folder))
                folders << folder;
        // The setter replaces the whole list, which is why the loop extended a copy of the current
        // one.
        QIcon::setThemeSearchPaths(folders);
        return true;
    }();
    (void)once;
}

}  // namespace

// Compares whole names, case included, so "Wifi" does not find "wifi". Several symbols may share
// an icon: "smartphone", "iphone" and "iphone.gen3" all give phone-symbolic, so an icon name
// cannot be turned back into one symbol. The returned view points into the table's string literals
// and stays valid for the program's whole run. Only the table is consulted: a name returned here
// does not tell whether the theme has that icon.
std::string_view symbolThemeName(std::string_view symbol) {
    // Walks the entries in order and stops at the first match; a second entry for the same symbol
    // would not be reached.
    for (const auto& [name, theme] : kSymbols)
        if (name == symbol)
            return theme;
    return {};
}

QIcon symbolIcon(std::string_view symbol) {
    // Has to come before fromTheme(), which looks in the theme and folders set at that moment.
    useInstalledThemeWhenNoneIsSet();
    const std::string_view theme = symbolThemeName(symbol);
    // Stops an unknown symbol here, before the theme is searched for an empty name.
    if (theme.empty())
        return {};
    // The length is passed along because a string_view promises no terminating zero.
    return QIcon::fromTheme(QString::fromUtf8(theme.data(), qsizetype(theme.size())));
}

// Fetches the icon at the asked size, then uses it as a stencil for `color`. With a side of 16 and
// a ratio of 2 the pixmap holds up to 32 by 32 pixels and counts as 16 points when drawn. QIcon
// may return a smaller one than asked for, so a caller that needs exact measures has to read them
// from the pixmap.
QPixmap symbolPixmap(std::string_view symbol, int side, const QColor& color, qreal devicePixelRatio) {
    const QIcon icon = symbolIcon(symbol);
    if (icon.isNull())
        return {};
    QPixmap pixmap = icon.pixmap(QSize(side, side), devicePixelRatio);
    if (pixmap.isNull())
        return {};
    // QPixmap shares its data until written to; painting detaches this copy, so a pixmap the icon
    // keeps cached does not take on the colour.
    QPainter painter(&pixmap);
    // SourceIn multiplies the new colour by the alpha already in the pixmap: an edge pixel of
    // alpha 0.5 filled with opaque red becomes red at 0.5, and a clear pixel stays clear. The
    // default mode would paint a full square over the symbol.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // size() counts device pixels while the painter works in points, so at ratio 2 a 32-pixel
    // pixmap gets a rectangle of 32 points, twice its 16; the excess is clipped and the whole
    // symbol is covered.
    painter.fillRect(QRect(QPoint(0, 0), pixmap.size()), color);
    return pixmap;
}

}  // namespace mirovan
