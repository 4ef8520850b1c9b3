/*
 * Turns a symbol name into a short piece of text that can be drawn with an ordinary font. It is a
 * single lookup in a constant table, with no state beyond that table, and a name the table lacks
 * gives an empty string.
 */
#include "editor/timeline/TimelineSymbols.h"

#include <QHash>

namespace mirovan {

QString symbolGlyph(const QString& name) {
    // Built on the first call and shared by later ones; C++ makes that first initialisation
    // thread-safe. Names are matched exactly, including case and dots. Several names may share a
    // glyph, as "eye.slash" and "person.crop.circle.badge.xmark" do, so a glyph can't be turned
    // back into its name.
    static const QHash<QString, QString> glyphs{
        {"film", QStringLiteral("\u25A4")},
        {"hand.raised.slash", QStringLiteral("\u2205")},
        {"text.bubble", QStringLiteral("\u275D")},
        {"scissors", QStringLiteral("\u2702")},
        {"plus.magnifyingglass", QStringLiteral("\u2295")},
        {"eye.slash", QStringLiteral("\u2298")},
        {"trash", QStringLiteral("\u232B")},
        {"video.badge.plus", QStringLiteral("\u25C9")},
        {"xmark.circle", QStringLiteral("\u2297")},
        {"stop.circle.fill", QStringLiteral("\u25A0")},
        {"plus", QStringLiteral("+")},
        {"viewfinder", QStringLiteral("\u2316")},
        {"hand.tap", QStringLiteral("\u261D")},
        {"record.circle", QStringLiteral("\u25C9")},
        {"sparkles", QStringLiteral("\u2728")},
        {"arrow.up.and.down.and.arrow.left.and.right", QStringLiteral("\u2725")},
        {"person.crop.circle.badge.xmark", QStringLiteral("\u2298")},
        {"person.crop.rectangle", QStringLiteral("\u25A3")},
        {"person.wave.2.fill", QStringLiteral("\u263A")},
        {"video.fill", QStringLiteral("\u25B6")},
        {"drop.fill", QStringLiteral("\u25CF")},
        {"square.grid.2x2.fill", QStringLiteral("\u25A6")},
        {"rectangle.fill", QStringLiteral("\u25AC")},
        {"circle.dashed.inset.filled", QStringLiteral("\u25CE")},
        {"arrow.up.and.down", QStringLiteral("\u2195")},
        {"dot.viewfinder", QStringLiteral("\u2299")},
        {"text.viewfinder", QStringLiteral("T")},
        {"square.dashed", QStringLiteral("\u2B1A")},
        {"music.note", QStringLiteral("\u266A")},
        {"repeat", QStringLiteral("\u21BB")},
        {"flag.fill", QStringLiteral("\u2691")},
        {"hare.fill", QStringLiteral("\u00BB")},
        {"checkmark", QStringLiteral("\u2713")},
        {"xmark", QStringLiteral("\u2715")},
    };
    // A caller can test the result with isEmpty() to learn that the name has no glyph.
    return glyphs.value(name, QString());
}

}  // namespace mirovan
