/*
 * Builds a card's texts once from a bundle and its decoded metadata, then answers searches from
 * three of those texts without touching the disk. The item takes over both arguments first, so the
 * texts are made from its own members. None of them depends on `editedDuration`, which may
 * therefore change afterwards.
 */
#include "library/model/LibraryItem.h"

#include <QLocale>

#include <algorithm>
#include <array>

#include "library/model/MediaTimeText.h"
#include "model/text/UnicodeText.h"

namespace mirovan {

LibraryItem LibraryItem::make(ProjectBundle bundle, ProjectMeta meta, double editedDuration) {
    LibraryItem item(std::move(bundle), std::move(meta), editedDuration);
    // Only the last extension goes: "Trip.v2.mirovan" gives "Trip.v2".
    item.m_name = QString::fromStdString(item.bundle.url().stem().string());
    if (item.meta.deviceModel)
        item.m_deviceModel = QString::fromStdString(*item.meta.deviceModel);
    // Without a stored model the label comes from `isIPhone`, and `m_deviceModel` stays empty, so
    // `matches` never looks through that label.
    const QString device = item.meta.deviceModel ? item.m_deviceModel
                           : item.meta.isIPhone  ? QStringLiteral("iPhone")
                                                 : QStringLiteral("Android");
    if (item.meta.isImported()) {
        item.m_title = item.m_name;
        item.m_subtitle = QStringLiteral("Imported \u00B7 ") + device;
    } else {
        item.m_title = projectDateText(item.meta.createdAt);
        item.m_subtitle = device;
    }
    return item;
}

bool LibraryItem::matches(const QString& text) const {
    const std::string part = text.toStdString();
    const std::string locale = QLocale().bcp47Name().toStdString();
    return std::ranges::any_of(std::array{&m_title, &m_name, &m_deviceModel}, [&](const QString* field) {
        return containsIgnoringCase(field->toStdString(), part, locale);
    });
}

}  // namespace mirovan
