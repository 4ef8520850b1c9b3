#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include <QImage>
#include <QRect>
#include <QString>

namespace mirovan::apptest {

// The windows another process shows on the X display, found by its process id and read
// the way the screen shows them. A window's pixels come from a GetImage on its own id;
// tools that compose a capture from the windows below (xwd on a display with more than
// one colormap) read a covered window there and answer black.
class ProgramWindows {
public:
    explicit ProgramWindows(qint64 processID);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The program's viewable window in front whose title starts with `title`, or 0.
    xcb_window_t titled(const QString& title) const;
    // The program's viewable override-redirect windows: its menus and pop-ups.
    std::vector<xcb_window_t> popups() const;
    // Where the window is on the screen, or an empty rectangle when it is gone.
    QRect geometry(xcb_window_t window) const;
    // The window's own pixels, or a null image when it is gone.
    QImage capture(xcb_window_t window) const;
    // What the screen shows in `area`.
    QImage screen(const QRect& area) const;

private:
    struct Found {
        xcb_window_t window;
        bool overrideRedirect;
    };
    std::vector<Found> viewableWindows() const;
    void collect(xcb_window_t parent, std::vector<Found>& found) const;
    bool belongsToProgram(xcb_window_t window) const;
    QString title(xcb_window_t window) const;
    QImage image(xcb_window_t drawable, const QRect& area) const;
    xcb_atom_t atom(const char* name) const;

    qint64 m_processID;
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = 0;
    xcb_atom_t m_nameAtom = 0;
    xcb_atom_t m_utf8Atom = 0;
};

// True when a picture shows drawn content: more than one colour over a real share of it,
// as a menu's text and frame are over its ground, and not a black field.
bool showsContent(const QImage& picture);

// The share of pixels that two pictures of the same size have alike (0 when the sizes differ).
double sameShare(const QImage& first, const QImage& second);

}  // namespace mirovan::apptest
