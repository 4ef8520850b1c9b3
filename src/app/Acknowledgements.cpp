#include "app/Acknowledgements.h"

#include <fstream>
#include <set>
#include <sstream>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>

#include "app/DebianCopyright.h"
#include "platform/core/RegularFile.h"

namespace mirovan {
namespace {

// 4 << 20 is 4,194,304, the size limit handed to readRegularFile for every licence document read
// here.
constexpr uint64_t kCopyrightLimit = 4 << 20;

// Shared by several table entries, which is why creditedWorks() must not be called first from
// another source file's static initializer: this string might not be constructed yet.
const QString kApacheSentence = QStringLiteral("Licensed under the Apache License, Version 2.0.");

const QString kGlowLicence = QStringLiteral(
    "MIT License\n\nCopyright (c) Livsy90\n\n"
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and associated "
    "documentation files (the \"Software\"), to deal in the Software without restriction, including without "
    "limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies of the "
    "Software, and to permit persons to whom the Software is furnished to do so, subject to the following "
    "conditions:\n\n"
    "The above copyright notice and this permission notice shall be included in all copies or substantial portions "
    "of the Software.\n\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
    "LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT "
    "SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN "
    "ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR "
    "OTHER DEALINGS IN THE SOFTWARE.\n");

// Reads one licence document, passing it through `readable` while it is still raw bytes; with no
// `readable` the text stays as it is on disk. An empty result means the file could not be read or
// converted, and callers then show a link instead.
std::optional<QString> documentText(const std::filesystem::path& file,
                                    std::string (*readable)(std::string_view) = nullptr) {
    // The conversion sits inside the try as well, so a document that readable() rejects with a
    // standard exception ends like a missing one and cannot stop the rest of the acknowledgements.
    try {
        std::string text = readRegularFile(userChosenFile(file), kCopyrightLimit);
        if (readable)
            text = readable(text);
        // The explicit size keeps the decoding independent of a terminating zero. An empty file
        // gives an empty string, not nullopt, so no link replaces it.
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Matches by prefix because file names carry versions: "libfmt.so" accepts "libfmt.so.9", and
// "libQt6" accepts every Qt 6 module. The comparison is case-sensitive, and one match is enough.
bool isLoaded(const CreditedWork& work, const std::vector<std::string>& loaded) {
    // A work without prefixes has no shared library to look for, such as a header-only library or
    // a separate program, so it is always credited. Without this check the loops below would find
    // nothing and drop it.
    if (work.libraries.empty())
        return true;
    for (const std::string& library : loaded)
        for (const std::string& prefix : work.libraries)
            if (library.starts_with(prefix))
                return true;
    return false;
}

}  // namespace

const std::vector<CreditedWork>& creditedWorks() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<CreditedWork> works{
        {QStringLiteral("scrcpy server"),
         QStringLiteral("Mirovan streams and controls Android phones with the scrcpy server, unmodified. You "
                        "supply the server file.\nhttps://github.com/Genymobile/scrcpy\n\nCopyright (C) 2018 Genymobile\n"
                        "Copyright (C) 2018-2025 Romain Vimont\n\n") +
             kApacheSentence,
         {},
         {}},
        {QStringLiteral("adb"),
         QStringLiteral("Mirovan talks to Android phones through adb from the Android Open Source Project, as "
                        "Debian packages it.\nhttps://developer.android.com/tools/adb\n\nCopyright (C) The "
                        "Android Open Source Project\n") +
             kApacheSentence,
         {"adb"},
         {}},
        // The frames are read from the Android SDK on this computer; none ships.
        {QStringLiteral("Device frames"),
         QStringLiteral("Pixel and Nexus frames come from Android Studio's device art. Mirovan reads them from "
                        "the Android SDK on this computer.\nhttps://developer.android.com/studio\n\nCopyright (C) The "
                        "Android Open Source Project\n") +
             kApacheSentence +
             QStringLiteral(" Android, Pixel and Nexus are trademarks of Google LLC."),
         {},
         {}},
        // The networks are downloaded on request, as ONNX exports of the published models.
        {QStringLiteral("EdgeTAM"),
         QStringLiteral("Smart masks follow objects with EdgeTAM by Meta, converted to ONNX.\n"
                        "https://github.com/facebookresearch/EdgeTAM\n\nCopyright (c) Meta Platforms, Inc. and "
                        "affiliates.\n") +
             kApacheSentence,
         {},
         {}},
        // The editor's glow is drawn after this effect.
        {QStringLiteral("IntelligenceGlow"),
         QStringLiteral("The sweep drawn around an object while Mirovan works on it comes from the IntelligenceGlow "
                        "view effect by Livsy90.\nhttps://github.com/Livsy90/IntelligenceGlow"),
         {},
         {},
         kGlowLicence},
        {QStringLiteral("Qt 6"),
         QStringLiteral("The windows, pictures, sound and camera are Qt's.\nhttps://www.qt.io\n\nCopyright (C) "
                        "The Qt Company Ltd. and other contributors.\nUsed under the GNU Lesser General Public "
                        "License, version 3."),
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6multimedia6", "libqt6svg6"},
         {"libQt6"}},
        {QStringLiteral("FFmpeg"),
         QStringLiteral("Video and sound are read, converted and written with FFmpeg, as Debian builds it with "
                        "x264 and x265.\nhttps://ffmpeg.org\n\nUsed under the GNU General Public License, "
                        "version 2 or later."),
         {"libavcodec59", "libx264-164", "libx265-199"},
         {"libavcodec.so", "libavformat.so", "libavutil.so", "libswscale.so", "libswresample.so"}},
        {QStringLiteral("nlohmann/json"),
         QStringLiteral("JSON for Modern C++ by Niels Lohmann.\nhttps://github.com/nlohmann/json\n\nUsed under the "
                        "MIT License."),
         {"nlohmann-json3-dev"},
         {}},
        {QStringLiteral("simdjson"),
         QStringLiteral("Parsing JSON at gigabytes per second.\nhttps://simdjson.org\n\nUsed under the Apache "
                        "License, Version 2.0."),
         {"libsimdjson14"},
         {"libsimdjson.so"}},
        {QStringLiteral("{fmt}"),
         QStringLiteral("Text formatting by Victor Zverovich.\nhttps://fmt.dev\n\nUsed under the MIT License."),
         {"libfmt9"},
         {"libfmt.so"}},
        {QStringLiteral("Asio"),
         QStringLiteral("The agent server's networking, by Christopher M. Kohlhoff.\nhttps://think-async.com/Asio\n\n"
                        "Used under the Boost Software License, Version 1.0."),
         {"libasio-dev"},
         {}},
        {QStringLiteral("Expat"),
         QStringLiteral("XML parsing of phone screen layouts.\nhttps://libexpat.github.io\n\nUsed under the MIT "
                        "License."),
         {"libexpat1"},
         {"libexpat.so"}},
        {QStringLiteral("libsecret and GLib"),
         QStringLiteral("Secrets are kept in the desktop's keyring through libsecret; the trash is GLib's.\n"
                        "https://gitlab.gnome.org/GNOME/libsecret\n\nUsed under the GNU Lesser General Public "
                        "License, version 2.1 or later."),
         {"libsecret-1-0", "libglib2.0-0"},
         {"libsecret-1.so", "libglib-2.0.so", "libgio-2.0.so", "libgobject-2.0.so"}},
        {QStringLiteral("XCB"),
         QStringLiteral("Global hot keys are grabbed on X11 through the X C Binding.\nhttps://xcb.freedesktop.org\n\n"
                        "Used under the MIT/X11 licence."),
         {"libxcb1"},
         {"libxcb.so", "libxcb-"}},
        {QStringLiteral("Tesseract and Leptonica"),
         QStringLiteral("English text on phone pictures is read with Tesseract.\n"
                        "https://github.com/tesseract-ocr/tesseract\n\nUsed under the Apache License, Version 2.0 "
                        "(Leptonica under a BSD-style licence)."),
         {"libtesseract5", "libleptonica-dev"},
         {"libtesseract.so", "liblept.so"}},
        {QStringLiteral("GNU C and C++ runtime"),
         QStringLiteral("The GNU C Library and GCC's runtime libraries, OpenMP included.\nhttps://gcc.gnu.org\n\n"
                        "Used under the GNU Lesser General Public License and the GCC Runtime Library Exception."),
         {"libc6", "libgomp1"},
         {"libc.so", "libm.so", "libstdc++.so", "libgcc_s.so", "libgomp.so", "ld-linux"}},
        {QStringLiteral("ONNX Runtime"),
         QStringLiteral("Smart masks run their models with ONNX Runtime by Microsoft.\nhttps://onnxruntime.ai\n\n"
                        "Used under the MIT License."),
         {},
         {"libonnxruntime.so"}},
        {QStringLiteral("OpenCV"),
         QStringLiteral("Pictures are blurred, resampled and traced with OpenCV.\nhttps://opencv.org\n\nUsed under "
                        "the Apache License, Version 2.0."),
         {"libopencv-core406"},
         {"libopencv_"}},
        {QStringLiteral("PocketSphinx"),
         QStringLiteral("Captions are transcribed with PocketSphinx and SphinxBase.\nhttps://github.com/cmusphinx/pocketsphinx\n\n"
                        "Used under a BSD-style licence."),
         {"libpocketsphinx3", "libsphinxbase3"},
         {"libpocketsphinx.so", "libsphinxbase.so"}},
        {QStringLiteral("libcurl"),
         QStringLiteral("Downloads go through libcurl.\nhttps://curl.se\n\nUsed under the curl licence."),
         {"libcurl4"},
         {"libcurl.so", "libcurl-gnutls.so"}},
        {QStringLiteral("SoundTouch"),
         QStringLiteral("Scrubbed sound changes speed without changing pitch through SoundTouch by Olli Parviainen.\n"
                        "https://www.surina.net/soundtouch\n\nUsed under the GNU Lesser General Public License, "
                        "version 2.1 or later."),
         {"libsoundtouch1"},
         {"libSoundTouch.so"}},
        {QStringLiteral("ICU"),
         QStringLiteral("Unicode text handling with ICU.\nhttps://icu.unicode.org\n\nUsed under the Unicode licence."),
         {"libicu72"},
         {"libicuuc.so", "libicui18n.so", "libicudata.so"}},
    };
    return works;
}

// Gives the bare file names of the shared libraries mapped at this moment; one loaded later shows
// up only in a later call. If the map cannot be opened the list is empty, and then only works
// without prefixes are credited.
std::vector<std::string> loadedLibraries() {
    // A library is usually mapped in several segments, each with its own line; the set folds them
    // into one name and sorts the result.
    std::set<std::string> names;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // The fields before the path (addresses, permissions, offset, device, inode) contain no
        // slash, so the first one starts the path. Anonymous memory and entries such as [heap]
        // have none and are skipped.
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        // Taking everything up to the end of the line keeps paths with spaces whole. A line ending
        // in /usr/lib/libfmt.so.9 gives "libfmt.so.9".
        const std::string name = std::filesystem::path(line.substr(slash)).filename().string();
        // Searched anywhere in the name, since version numbers often follow ".so". This leaves out
        // the executable itself and mapped data files such as fonts.
        if (name.find(".so") != std::string::npos)
            names.insert(name);
    }
    return {names.begin(), names.end()};
}

// `loaded` must hold bare file names, as loadedLibraries() returns them, because full paths would
// match no prefix. `docRoot` is the folder with one subfolder per package, and `licenceRoot` the
// one holding the common licence texts.
std::vector<CreditPiece> makeAcknowledgements(const std::vector<std::string>& loaded,
                                              const std::filesystem::path& docRoot,
                                              const std::filesystem::path& licenceRoot) {
    using Style = CreditPiece::Style;
    std::vector<CreditPiece> pieces{{Style::heading, QStringLiteral("Acknowledgements\n\n")}};
    for (const CreditedWork& work : creditedWorks()) {
        if (!isLoaded(work, loaded))
            continue;
        pieces.push_back({Style::heading, work.heading + QStringLiteral("\n")});
        pieces.push_back({Style::body, work.paragraph + QStringLiteral("\n\n")});
        // Only a work that brings its own text has this piece; the others rely on their packages'
        // files or on the closing Apache text.
        if (!work.licence.isEmpty())
            pieces.push_back({Style::licence, work.licence});
        for (const std::string& package : work.packages) {
            if (const auto text = documentText(docRoot / package / "copyright", readableCopyright))
                pieces.push_back({Style::licence, *text + QStringLiteral("\n")});
            else
                pieces.push_back({Style::licence, QStringLiteral("https://packages.debian.org/bookworm/%1\n\n")
                                                      .arg(QString::fromStdString(package))});
        }
    }
    // Added once, whatever was loaded, because many entries only name this licence in a sentence
    // and depend on the full text standing here.
    pieces.push_back({Style::heading, QStringLiteral("\n\nApache License 2.0\n\n")});
    pieces.push_back({Style::licence, documentText(licenceRoot / "Apache-2.0")
                                          .value_or(QStringLiteral("https://www.apache.org/licenses/LICENSE-2.0"))});
    return pieces;
}

// Needs a running QGuiApplication, which supplies the palette and fonts. Colours and sizes are
// fixed at the time of the call, so a theme change shows only after filling again.
void fillAcknowledgements(QTextDocument& document, const std::vector<CreditPiece>& pieces) {
    // Clearing first makes a repeated call replace the text instead of appending a second copy.
    document.clear();
    QTextCursor cursor(&document);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    QFont body = QGuiApplication::font();
    QFont heading = body;
    heading.setBold(true);
    QFont licence = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // One point below the body font but never under 6: a body of 10 gives 9, and 6.5 gives 6. A
    // font sized in pixels reports -1 point, which also ends at 6.
    licence.setPointSizeF(std::max(6.0, body.pointSizeF() - 1));
    for (const CreditPiece& piece : pieces) {
        QTextCharFormat format;
        format.setForeground(text);
        format.setFont(piece.style == CreditPiece::Style::heading  ? heading
                       : piece.style == CreditPiece::Style::licence ? licence
                                                                    : body);
        // Inserts plain text, so angle brackets in a licence appear as written. The cursor moves
        // behind what it inserted, which keeps the pieces in order.
        cursor.insertText(piece.text, format);
    }
}

}  // namespace mirovan
