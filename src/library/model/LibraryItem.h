#pragma once

#include <QString>

#include "media/project/ProjectBundle.h"
#include "model/project/recording/ProjectMeta.h"

namespace mirovan {

// One listed project: its bundle, its "meta.json" and the length of its edited video.
// The texts a card shows and the search compares are made once, when the item is read,
// so a keystroke in the search field formats no dates.
struct LibraryItem {
    ProjectBundle bundle;
    ProjectMeta meta;
    double editedDuration;

    static LibraryItem make(ProjectBundle bundle, ProjectMeta meta, double editedDuration);

    // An imported project's bundle name, else the creation date.
    const QString& title() const { return m_title; }
    // The device label, after "Imported · " for an imported project.
    const QString& subtitle() const { return m_subtitle; }
    // The bundle folder's name without its extension.
    const QString& name() const { return m_name; }
    const QString& deviceModel() const { return m_deviceModel; }

    // Whether the title, the bundle name or the stored device model holds `text`,
    // ignoring letter case (the fallback device labels are not searched).
    bool matches(const QString& text) const;

    // Identity is the bundle; equality also compares the documents' values.
    friend bool operator==(const LibraryItem& a, const LibraryItem& b) {
        return a.bundle == b.bundle && a.meta == b.meta && a.editedDuration == b.editedDuration;
    }

private:
    LibraryItem(ProjectBundle bundle, ProjectMeta meta, double editedDuration)
        : bundle(std::move(bundle)), meta(std::move(meta)), editedDuration(editedDuration) {}

    QString m_title;
    QString m_subtitle;
    QString m_name;
    QString m_deviceModel;
};

}  // namespace mirovan
