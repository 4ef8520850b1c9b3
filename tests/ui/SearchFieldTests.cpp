/*
 * Checks a search field tied to a caller's string: typed keys go out through the writing callback,
 * and refresh() brings in changes made elsewhere.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "fakes/TestApplication.h"
#include "ui/SearchField.h"

namespace mirovan {
namespace {

TEST(SearchField, TypingWritesAtEachKeyAndARefreshWritesOnlyAChange) {
    apptest::ensureApplication();
    QString bound = "ph";
    int writes = 0;
    SearchField field([&] { return bound; }, [&](const QString& text) { bound = text, ++writes; }, "Search");
    EXPECT_EQ(field.text(), QStringLiteral("ph"));
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Search"));
    // Counting starts after construction, so the test sets no rule for writes made there.
    writes = 0;
    field.setCursorPosition(1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
    QApplication::sendEvent(&field, &press);
    EXPECT_EQ(bound, QStringLiteral("poh"));
    EXPECT_EQ(writes, 1);
    // Setting even the same text would move a QLineEdit's cursor to the end, at 3; staying at 2
    // shows it was left alone.
    field.refresh();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(field.cursorPosition(), 2);
    bound = "phone";
    field.refresh();
    EXPECT_EQ(field.text(), QStringLiteral("phone"));
}

}  // namespace
}  // namespace mirovan
