#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QTextDocument;

namespace mirovan {

// One outside work Mirovan ships or links, as the About panel credits it.
struct CreditedWork {
    QString heading;
    QString paragraph;
    // The Debian packages whose copyright files hold its notices and licence texts.
    std::vector<std::string> packages;
    // Shared libraries that mean it is linked (name prefixes, "libavcodec.so"); a work
    // without any is built in or run as a program of its own and always credited.
    std::vector<std::string> libraries;
    // The licence text of a work no Debian package holds, shown after its paragraph.
    QString licence = {};
};

// Every work Mirovan may link or run, in the order of the credits.
const std::vector<CreditedWork>& creditedWorks();

struct CreditPiece {
    enum class Style { heading, body, licence };
    Style style;
    QString text;
};

// The credits: each work this process really has loaded (or builds in, or runs), its
// notices and licence from Debian's copyright file, then the Apache License 2.0 text.
// A missing file leaves the licence's web address in its place. `docRoot` is where
// Debian keeps the packages' documents, `licenceRoot` its common licences.
std::vector<CreditPiece> makeAcknowledgements(const std::vector<std::string>& loadedLibraries,
                                              const std::filesystem::path& docRoot = "/usr/share/doc",
                                              const std::filesystem::path& licenceRoot = "/usr/share/common-licenses");

// The file names of the shared libraries mapped into this process.
std::vector<std::string> loadedLibraries();

// The pieces as styled text in the palette's text colour: headings bold, licences in
// the fixed-width font a point smaller.
void fillAcknowledgements(QTextDocument& document, const std::vector<CreditPiece>& pieces);

}  // namespace mirovan
