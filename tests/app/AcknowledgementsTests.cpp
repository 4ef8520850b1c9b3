/*
 * Checks the credits as a list of styled pieces, mostly by joining the text of one style and
 * searching the result. The first test reads the real program's library list with readelf and
 * compares it with the works credited, so it depends on how the program was linked and on the
 * licence files installed on the machine. The other two pass a chosen library list and folders
 * inside a temporary one, which shows the fallback to web addresses and the fixed order of the
 * leading works.
 */
#include "app/Acknowledgements.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <QRegularExpression>

#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

QString joined(const std::vector<CreditPiece>& pieces, CreditPiece::Style style) {
    QString text;
    for (const CreditPiece& piece : pieces)
        if (piece.style == style)
            text += piece.text;
    return text;
}

// The libraries the program itself names, as the dynamic loader reads them.
QStringList neededLibraries(const QString& program) {
    // Needs readelf on the search path. If it can't start or takes over 30 seconds, the
    // expectation fails and the list may come back empty, which the caller's size check then
    // catches.
    QProcess readelf;
    readelf.start("readelf", {"-d", program});
    EXPECT_TRUE(readelf.waitForFinished(30000));
    QStringList needed;
    // The tag is part of the pattern because other dynamic entries, such as a library's own name,
    // also put a value in brackets. From "(NEEDED) Shared library: [libm.so.6]" it captures
    // libm.so.6.
    const QRegularExpression entry(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
    for (const QString& line : QString::fromUtf8(readelf.readAllStandardOutput()).split('\n'))
        if (const auto match = entry.match(line); match.hasMatch())
            needed << match.captured(1);
    return needed;
}

TEST(AcknowledgementsTest, EveryLibraryTheProgramLinksIsCreditedWithDebiansLicenceText) {
    const QStringList needed = neededLibraries(MIROVAN_PROGRAM);
    // Without this the loop below would pass on an empty list, having checked nothing.
    ASSERT_GT(needed.size(), 10);
    // This test program links what the program links.
    const std::vector<CreditPiece> credits = makeAcknowledgements(loadedLibraries());
    const QString headings = joined(credits, CreditPiece::Style::heading);
    for (const QString& library : needed) {
        // Names are matched by prefix, so a work can list a library without its full version
        // suffix. When several works match, the last one found is the one checked.
        const CreditedWork* credit = nullptr;
        for (const CreditedWork& work : creditedWorks())
            for (const std::string& prefix : work.libraries)
                if (library.toStdString().starts_with(prefix))
                    credit = &work;
        // This has to be an assertion that stops the test, since the next line dereferences the
        // pointer.
        ASSERT_NE(credit, nullptr) << library.toStdString() << " is linked but credited nowhere";
        EXPECT_TRUE(headings.contains(credit->heading)) << credit->heading.toStdString();
    }
    const QString licences = joined(credits, CreditPiece::Style::licence);
    EXPECT_TRUE(licences.contains("GNU LESSER GENERAL PUBLIC LICENSE") || licences.contains("LGPL-3"));
    EXPECT_TRUE(licences.contains("Apache License"));
    // Debian's packaging fields stay out of what the reader sees.
    EXPECT_FALSE(licences.contains("Format: https://www.debian.org"));
    EXPECT_FALSE(licences.contains("Files-Excluded:"));
    EXPECT_TRUE(licences.contains("Copyright"));
}

TEST(AcknowledgementsTest, MissingLicenceFilesLeaveTheirWebAddresses) {
    testing::TemporaryFolder empty;
    const std::vector<CreditPiece> credits = makeAcknowledgements({"libavcodec.so.59"}, empty / "doc", empty / "licences");
    const QString licences = joined(credits, CreditPiece::Style::licence);
    EXPECT_TRUE(licences.contains("https://packages.debian.org/bookworm/libavcodec59"));
    // Pieces are joined in the order of the credits, so this also requires the Apache address to
    // close the last licence piece.
    EXPECT_TRUE(licences.endsWith("https://www.apache.org/licenses/LICENSE-2.0"));
    EXPECT_EQ(credits.front().text, QStringLiteral("Acknowledgements\n\n"));
    EXPECT_TRUE(joined(credits, CreditPiece::Style::heading).contains("FFmpeg"));
    EXPECT_FALSE(joined(credits, CreditPiece::Style::heading).contains("Qt 6"));
}

TEST(AcknowledgementsTest, BuiltInWorksComeFirstInTheirOrderWithTheGlowsOwnLicence) {
    testing::TemporaryFolder empty;
    // Nothing loaded: only what is built in or run as a program is credited.
    const std::vector<CreditPiece> credits = makeAcknowledgements({}, empty / "doc", empty / "licences");
    QStringList headings;
    for (const CreditPiece& piece : credits)
        if (piece.style == CreditPiece::Style::heading)
            headings << piece.text;
    const QStringList leading{"Acknowledgements\n\n", "scrcpy server\n", "adb\n", "Device frames\n",
                              "EdgeTAM\n", "IntelligenceGlow\n"};
    // Only the first six headings are compared, so works added after them don't disturb this
    // check.
    EXPECT_EQ(headings.mid(0, leading.size()), leading);
    EXPECT_EQ(headings.back(), QStringLiteral("\n\nApache License 2.0\n\n"));

    const auto glow = std::find_if(credits.begin(), credits.end(),
                                   [](const CreditPiece& piece) { return piece.text == "IntelligenceGlow\n"; });
    // The pieces at offsets 1 and 2 are read below, so three must remain from the heading on. A
    // heading that isn't found gives a distance of 0 and stops the test here too.
    ASSERT_GE(std::distance(glow, credits.end()), std::ptrdiff_t(3));
    EXPECT_EQ(glow[1].style, CreditPiece::Style::body);
    EXPECT_TRUE(glow[1].text.contains("https://github.com/Livsy90/IntelligenceGlow"));
    EXPECT_EQ(glow[2].style, CreditPiece::Style::licence);
    EXPECT_TRUE(glow[2].text.startsWith("MIT License\n\nCopyright (c) Livsy90"));
    const auto edgeTAM = std::find_if(credits.begin(), credits.end(),
                                      [](const CreditPiece& piece) { return piece.text == "EdgeTAM\n"; });
    ASSERT_NE(edgeTAM, credits.end());
    EXPECT_TRUE(edgeTAM[1].text.startsWith("Smart masks follow objects with EdgeTAM by Meta"));
    EXPECT_TRUE(edgeTAM[1].text.endsWith("Licensed under the Apache License, Version 2.0.\n\n"));
}

}  // namespace
}  // namespace mirovan
