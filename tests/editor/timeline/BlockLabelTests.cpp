/*
 * Checks which of a caption's labels is chosen as its block gets narrower: the whole text, a
 * shortened text, the symbol alone, then nothing. The block widths are derived from measured label
 * widths, so the cases hold for whatever font the machine supplies.
 */
#include "editor/timeline/BlockLabel.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

// A caption's alternatives as its block offers them, widest first.
std::vector<BlockLabel> captionLabels(const QFont& font, const QString& words, double room) {
    std::vector<BlockLabel> labels{{"text.bubble", words, {}, 4}, {"text.bubble", words, {}, 3}, {{}, words, {}, 3}};
    // Nothing is added when not even a shortened text fits, so the choice then falls through to
    // the symbol.
    if (const auto cut = BlockLabel::elidedToFit(font, "text.bubble", words, 3, room))
        labels.push_back(*cut);
    labels.push_back({"text.bubble", {}, {}, 3});
    return labels;
}

TEST(BlockLabel, ACaptionTooLongForItsBlockShowsItsFirstWordsBeforeItsSymbolAlone) {
    // Font metrics need a running application object.
    apptest::ensureApplication();
    QFont font;
    font.setPointSizeF(11);
    const QString words = QStringLiteral("Tap the blue button to continue");
    const double whole = BlockLabel{"text.bubble", words, {}, 4}.width(font);
    const double symbol = BlockLabel{"text.bubble", {}, {}, 3}.width(font);
    const double threeLetters = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Tap\u2026"));
    struct Case {
        double width;
        QString text;  // empty: the symbol alone or nothing
        bool symbol;
    };
    // The 20 is the padding of 10 on both sides. The third width is 2 points too small for "Tap…"
    // beside the symbol; the last has no room for the padding.
    const Case cases[] = {
        {whole + 20 + 1, words, true},
        {whole * 0.6 + 20, {}, true},  // cut short: checked below
        {symbol + 3 + threeLetters - 2 + 20, {}, true},
        {symbol + 20 + 1, {}, true},
        {symbol, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const BlockLabel shown = BlockLabel::firstThatFits(font, captionLabels(font, words, c.width - 20), c.width, 10);
        EXPECT_TRUE(shown.isEmpty() || shown.width(font) + 20 <= c.width);
        EXPECT_EQ(!shown.symbol.empty(), c.symbol);
        // Recognised by address, which works because the loop takes the cases by reference.
        if (&c == &cases[1]) {
            EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Tap the"))) << shown.text.toStdString();
            EXPECT_TRUE(shown.text.endsWith(QChar(0x2026)));
        } else {
            EXPECT_EQ(shown.text, c.text);
        }
    }
}

}  // namespace
}  // namespace mirovan
