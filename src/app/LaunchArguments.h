#pragma once

#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

namespace mirovan {

// What a launch was started with: command links ("mirovan://zoom/in") and files.
struct LaunchArguments {
    std::vector<std::string> links;
    std::vector<std::filesystem::path> files;

    bool isEmpty() const { return links.empty() && files.empty(); }

    // Sorts command-line words into links and files. A word with a scheme other than
    // "file" is a link; "file:" links and everything else are files, made absolute
    // against `workingFolder`. Options ("-x") are skipped.
    static LaunchArguments fromCommandLine(const QStringList& words, const QString& workingFolder);

    // The words to hand to the running copy: links as given, files as absolute paths.
    QStringList toWords() const;
};

}  // namespace mirovan
