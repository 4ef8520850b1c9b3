/*
 * Sorts command-line words into links and file paths, and turns them back into words for another
 * process. Paths are made absolute on the way in, so the words from toWords() no longer depend on
 * the folder of the launch that produced them. Whether a file exists is not asked.
 */
#include "app/LaunchArguments.h"

#include <QDir>
#include <QUrl>

namespace mirovan {
namespace {

// A scheme of two or more characters, so that nothing like "C:" reads as one.
bool hasLinkScheme(const QString& word) {
    const qsizetype colon = word.indexOf(QLatin1Char(':'));
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = word[i];
        const bool allowed = c.isLetter() ? c.unicode() < 128
                                          : (i > 0 && (c.isDigit() || c == u'+' || c == u'-' || c == u'.'));
        if (!allowed)
            return false;
    }
    return true;
}

}  // namespace

LaunchArguments LaunchArguments::fromCommandLine(const QStringList& words, const QString& workingFolder) {
    LaunchArguments arguments;
    const QDir base(workingFolder);
    for (const QString& word : words) {
        if (word.isEmpty() || word.startsWith(QLatin1Char('-')))
            continue;
        if (hasLinkScheme(word) && !word.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            arguments.links.push_back(word.toStdString());
            continue;
        }
        QString path = word;
        if (hasLinkScheme(word)) {
            const QUrl url(word);
            if (!url.isValid() || !url.isLocalFile())
                continue;
            path = url.toLocalFile();
        }
        // An absolute path keeps its root; "../b" from /home/x/a becomes /home/x/b.
        path = QDir::cleanPath(base.absoluteFilePath(path));
        arguments.files.emplace_back(path.toStdString());
    }
    return arguments;
}

QStringList LaunchArguments::toWords() const {
    QStringList words;
    for (const auto& link : links)
        words << QString::fromStdString(link);
    for (const auto& file : files)
        words << QString::fromStdString(file.string());
    return words;
}

}  // namespace mirovan
