/*
 * Finds another process's windows by asking the X server through xcb, and reads their titles,
 * places and pixels. The constructor connects and looks up the atoms; collect walks the window
 * tree, and titled and popups filter what it found. No window data is kept between calls, since a
 * window can vanish at any moment; a missing reply therefore gives an empty result and no
 * exception. The two free functions at the end judge the captured pictures.
 */
#include "app/ProgramWindows.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace mirovan::apptest {

namespace {

// xcb hands out replies as malloc'd memory that the caller must release with free. For a null
// reply the pointer is empty and nothing is freed.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> owned(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

}  // namespace

ProgramWindows::ProgramWindows(qint64 processID) : m_processID(processID), m_connection(xcb_connect(nullptr, nullptr)) {
    // xcb_connect does not return null on failure, so the error has to be asked for.
    if (xcb_connection_has_error(m_connection))
        throw std::runtime_error("no X display");
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_pidAtom = atom("_NET_WM_PID");
    m_nameAtom = atom("_NET_WM_NAME");
    m_utf8Atom = atom("UTF8_STRING");
}

ProgramWindows::~ProgramWindows() { xcb_disconnect(m_connection); }

// The 0 passed to the request makes the server create a name it does not know yet, so the atom is
// valid even before the program has set such a property.
xcb_atom_t ProgramWindows::atom(const char* name) const {
    auto reply = owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void ProgramWindows::collect(xcb_window_t parent, std::vector<Found>& found) const {
    auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr));
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
        const xcb_window_t child = children[index];
        auto attributes = owned(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, child), nullptr));
        // A window is viewable only when all its ancestors are mapped, so nothing below an
        // unmapped one can show and the whole branch is skipped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        // The walk stops at the program's own window; child windows inside it are not listed
        // separately.
        if (belongsToProgram(child))
            found.push_back({child, attributes->override_redirect != 0});
        else
            collect(child, found);  // a window manager's frame holds the program's window
    }
}

std::vector<ProgramWindows::Found> ProgramWindows::viewableWindows() const {
    std::vector<Found> found;
    collect(m_root, found);
    return found;
}

bool ProgramWindows::belongsToProgram(xcb_window_t window) const {
    auto reply = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // One 32-bit value is 4 bytes. A window without the property answers with length 0 and is not
    // taken for the program's.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return false;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == uint32_t(m_processID);
}

QString ProgramWindows::title(xcb_window_t window) const {
    // The length is counted in 4-byte units, so up to 4096 bytes are read. A property of another
    // type comes back with no value, which gives an empty title.
    auto reply = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_nameAtom, m_utf8Atom, 0, 1024), nullptr));
    if (!reply)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

xcb_window_t ProgramWindows::titled(const QString& title) const {
    // The tree lists windows from the bottom up: the last match is the one in front.
    xcb_window_t front = 0;
    for (const Found& found : viewableWindows())
        if (!found.overrideRedirect && this->title(found.window).startsWith(title))
            front = found.window;
    return front;
}

std::vector<xcb_window_t> ProgramWindows::popups() const {
    std::vector<xcb_window_t> popups;
    for (const Found& found : viewableWindows())
        if (found.overrideRedirect)
            popups.push_back(found.window);
    return popups;
}

QRect ProgramWindows::geometry(xcb_window_t window) const {
    auto size = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!size)
        return {};
    // The geometry reply places a window relative to its parent, often a window manager's frame.
    // Translating the window's own corner to the root gives the screen position: at (5, 25) in a
    // frame at (100, 200) it is (105, 225), leaving borders aside.
    auto origin = owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, size->width, size->height);
}

QImage ProgramWindows::image(xcb_window_t drawable, const QRect& area) const {
    if (area.isEmpty())
        return {};
    // The server answers with an error, and so no reply, when the area reaches outside the
    // drawable or the window is not viewable.
    auto reply = owned(
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, int16_t(area.x()),
                                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
                            nullptr));
    // A depth-24 picture comes as 32-bit pixels, blue first: Qt's RGB32.
    if (!reply || reply->depth != 24 || xcb_get_image_data_length(reply.get()) != area.width() * area.height() * 4)
        return {};
    // The inner image only points into the reply, which is freed on return; copy() gives the
    // result pixels of its own.
    return QImage(xcb_get_image_data(reply.get()), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32)
        .copy();
}

QImage ProgramWindows::capture(xcb_window_t window) const {
    const QRect area = geometry(window);
    // Coordinates count from the drawable's own corner, so a window is read from (0, 0), while
    // screen reads the root at screen positions.
    return image(window, QRect(QPoint(0, 0), area.size()));
}

QImage ProgramWindows::screen(const QRect& area) const { return image(m_root, area); }

bool showsContent(const QImage& picture) {
    if (picture.isNull())
        return false;
    std::unordered_map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000];
    int most = 0;
    for (const auto& [colour, count] : counts)
        most = std::max(most, count);
    // For 100 by 50 pixels the commonest colour must cover fewer than 4850 of the 5000, and at
    // least four colours must occur.
    return counts.size() >= 4 && most < 0.97 * picture.width() * picture.height();
}

double sameShare(const QImage& first, const QImage& second) {
    // A null second picture has another size than a non-null first, so this covers both and keeps
    // the division below from meeting zero pixels.
    if (first.isNull() || first.size() != second.size())
        return 0;
    int same = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            same += (first.pixel(x, y) & 0xffffff) == (second.pixel(x, y) & 0xffffff);
    return double(same) / (first.width() * first.height());
}

}  // namespace mirovan::apptest
