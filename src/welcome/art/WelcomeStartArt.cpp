/*
 * Lays out two choice cards and draws the illustration inside each. The constructor gives each
 * card a pair of static functions, one to paint its picture and one to report its moving parts.
 * Both rebuild the same phones from the area and time passed in, so report and picture agree as
 * long as those arguments do. No animation state is kept here.
 */
#include "welcome/art/WelcomeStartArt.h"

#include <QPainter>

#include <array>

#include "ui/SymbolIcons.h"
#include "welcome/art/WelcomeChoiceCard.h"
#include "welcome/art/WelcomeTheme.h"
#include "welcome/art/ArtText.h"
#include "welcome/art/DriftingScreen.h"
#include "welcome/art/PhoneShell.h"
#include "welcome/art/SoftLayers.h"

namespace mirovan {
namespace {

constexpr QSizeF kFileTile{54, 70};
constexpr double kArrowSide = 17;
constexpr double kRowSpacing = 14;

// The pixmap is requested at the painter's horizontal scale to stay sharp on dense displays. The
// source rectangle spans all its device pixels, so the picture fills the box at any scale.
void paintSymbol(QPainter& painter, std::string_view symbol, const QRectF& box, const QColor& colour) {
    const QPixmap picture = symbolPixmap(symbol, static_cast<int>(box.width()), colour, painter.deviceTransform().m11());
    painter.drawPixmap(box, picture, QRectF(QPointF(0, 0), QSizeF(picture.size())));
}

// A little phone in its place, with its drifting screen.
struct PlacedPhone {
    PhoneShell shell;
    QPointF top;
    DriftingScreen screen;

    void paint(QPainter& painter) const {
        shell.paint(painter, top,
                    [&](QPainter& inner, const QRectF& area, double corner) { screen.paint(inner, area, corner); });
    }
    // Reports only the screen, so the shell has to look the same in every frame.
    MovingPart part() const {
        const QRectF area = shell.screenRect(top);
        return {pointsCovering(area), screen.look(area.size())};
    }
};

QRectF fileTile(const QRectF& area) {
    const double width = kFileTile.width() + kRowSpacing + kArrowSide + kRowSpacing + 62;
    const double left = area.center().x() - width / 2;
    return {left, area.center().y() - kFileTile.height() / 2, kFileTile.width(), kFileTile.height()};
}

PlacedPhone importPhone(const QRectF& area, double t) {
    const PhoneShell shell{62, 124, 14, 3, QColor(26, 26, 28), 5};
    const QRectF tile = fileTile(area);
    return {shell, {tile.right() + kRowSpacing + kArrowSide + kRowSpacing, area.center().y() - shell.height / 2},
            {QColor(246, 205, 185), {QColor(255, 138, 87), QColor(143, 125, 255)}, t, 10}};
}

// Measures up from the area's bottom edge: 116 of phone, 8 of plug and 14 of cable make 138, which
// leaves 12 free at the top of a 150-high area. The second screen gets a time 3 ahead, so the two
// are at different points of their drift.
std::array<PlacedPhone, 2> connectPhones(const QRectF& area, double t) {
    const PhoneShell left{56, 116, 12, 3, QColor(42, 42, 46), 5};
    const PhoneShell right{56, 116, 14, 3, QColor(26, 26, 28), 5};
    const double top = area.bottom() - (left.height + 8 + 14);
    const double x = area.center().x() - (left.width + 18 + right.width) / 2;
    return {{{left, {x, top}, {QColor(246, 205, 185), {QColor(255, 138, 87), QColor(255, 111, 156)}, t, 10}},
             {right, {x + left.width + 18, top}, {QColor(59, 63, 158), {QColor(246, 160, 122), QColor(196, 122, 184)}, t + 3, 10}}}};
}

// A phone over the plug and cable it stands on.
void paintPhoneColumn(QPainter& painter, const PlacedPhone& phone, const WelcomeTheme& theme) {
    phone.paint(painter);
    const double centre = phone.top.x() + phone.shell.width / 2;
    const double foot = phone.top.y() + phone.shell.height;
    // The 8 and 14 are the lengths connectPhones reserves under each phone; change them together,
    // or the cable no longer ends at the area's edge.
    painter.fillPath(roundedRect(QRectF(centre - 4.5, foot, 9, 8), 2), theme.plug);
    painter.fillRect(QRectF(centre - 2, foot + 8, 4, 14), theme.cable);
}

// The video file tile and the arrow pointing from it to the phone.
void paintFileAndArrow(QPainter& painter, const QRectF& tile, const WelcomeTheme& theme) {
    const QPainterPath tileShape = roundedRect(tile, 8);
    paintSoftShadow(painter, tileShape, QColor(0, 0, 0, 31), 4, {0, 2});
    painter.fillPath(tileShape, theme.key);
    strokeInside(painter, tile, 8, theme.iconEdge, 0.5);
    const QFont caption = artFont(8.5, QFont::Medium);
    const double captionHeight = artTextSize(caption, QStringLiteral(".mp4")).height();
    // Symbol, 6-point gap and caption are centred as one stack: a caption 10 high makes it 36,
    // starting 18 above the tile's centre.
    const double stackTop = tile.center().y() - (20 + 6 + captionHeight) / 2;
    paintSymbol(painter, "play.rectangle", QRectF(tile.center().x() - 10, stackTop, 20, 20), theme.secondary);
    painter.setFont(caption);
    painter.setPen(theme.secondary);
    painter.drawText(QRectF(tile.left(), stackTop + 26, tile.width(), captionHeight), Qt::AlignHCenter,
                     QStringLiteral(".mp4"));

    paintSymbol(painter, "arrow.right",
                QRectF(tile.right() + kRowSpacing, tile.center().y() - kArrowSide / 2, kArrowSide, kArrowSide), theme.blue);
}

}  // namespace

WelcomeStartArt::WelcomeStartArt(std::function<const WelcomeTheme&()> theme, std::function<double()> frameTime,
                                 std::function<void()> importRecording, std::function<void()> connectPhone,
                                 QWidget* parent)
    : QWidget(parent) {
    setFixedSize(kSize.toSize());
    // The theme and frameTime functions are copied, not moved, because the second card needs them
    // too.
    m_import = new WelcomeChoiceCard(theme, frameTime, QStringLiteral("Import a screen recording"),
                                     QStringLiteral("Already recorded on your phone? Drop it in and edit."),
                                     &WelcomeStartArt::paintImportChoice, &WelcomeStartArt::importChoiceParts,
                                     std::move(importRecording), this);
    m_import->setObjectName(QStringLiteral("welcomeChooseImport"));
    m_connect = new WelcomeChoiceCard(theme, frameTime, QStringLiteral("Connect a phone"),
                                      QStringLiteral("An Android phone by USB or Wi\u2011Fi debugging."),
                                      &WelcomeStartArt::paintConnectChoice, &WelcomeStartArt::connectChoiceParts,
                                      std::move(connectPhone), this);
    m_connect->setObjectName(QStringLiteral("welcomeChooseConnect"));
    // Subtracted from both positions so that the card inside the widget's margin, not the widget's
    // own corner, lands on the inset.
    const double margin = WelcomeChoiceCard::kMargin;
    m_import->move(static_cast<int>(kInset - margin), static_cast<int>(kInset - margin));
    m_connect->move(static_cast<int>(kInset + WelcomeChoiceCard::kCard.width() + kSpacing - margin),
                    static_cast<int>(kInset - margin));
}

// The cached layer ends 14 + 17 + 8 = 39 past the tile, 8 beyond the arrow, and leaves 12 below
// for the shadow, which is shifted down by 2. Anything added to paintFileAndArrow has to fit these
// bounds.
void WelcomeStartArt::paintImportChoice(QPainter& painter, const QRectF& area, const WelcomeTheme& theme, double t) {
    const QRectF tile = fileTile(area);
    // The file tile and the arrow never move.
    paintCached(painter, tile.adjusted(-8, -8, kRowSpacing + kArrowSide + 8, 12), themed(QStringLiteral("import-file"), theme),
                [&](QPainter& layer) { paintFileAndArrow(layer, tile, theme); });
    importPhone(area, t).paint(painter);
}

MovingParts WelcomeStartArt::importChoiceParts(const QRectF& area, double t) { return {importPhone(area, t).part()}; }

void WelcomeStartArt::paintConnectChoice(QPainter& painter, const QRectF& area, const WelcomeTheme& theme, double t) {
    for (const PlacedPhone& phone : connectPhones(area, t))
        paintPhoneColumn(painter, phone, theme);
}

MovingParts WelcomeStartArt::connectChoiceParts(const QRectF& area, double t) {
    MovingParts parts;
    for (const PlacedPhone& phone : connectPhones(area, t))
        parts.push_back(phone.part());
    return parts;
}

}  // namespace mirovan
