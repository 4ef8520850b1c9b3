#pragma once

#include <QWidget>

#include "platform/core/Signal.h"

class QLabel;

namespace mirovan {

class WallpaperProvider;

// A line under the wallpaper controls saying that the stage shows a stand-in, once the
// provider has looked and found no desktop picture it can read. Nothing is shown while
// the first read is under way or when the picture is the wallpaper itself.
class WallpaperAccessNote : public QWidget {
public:
    explicit WallpaperAccessNote(WallpaperProvider& wallpaper, QWidget* parent = nullptr);

    // Whether the note has something to say (it also hides itself when it has not).
    bool isShowingNote() const { return m_showsNote; }
    QString text() const;

private:
    void follow();

    WallpaperProvider& m_wallpaper;
    QLabel* m_text;
    bool m_showsNote = false;
    Connection m_accessWatch;
    Connection m_exactWatch;
    Connection m_loadedWatch;
};

}  // namespace mirovan
