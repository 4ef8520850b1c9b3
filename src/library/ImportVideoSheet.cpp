/*
 * Shows one picked recording and lets the user set the import options before confirming. Control
 * runs in a loop: a click writes a changed copy of the options to the flow, the flow's changed
 * signal runs refresh, and refresh sets the widgets from the flow. The sheet thus keeps no second
 * copy of the choices. Dismissal also goes through the flow first: reject only asks it to cancel
 * or let go of the video, and closeWithoutClearing does the actual closing.
 */
#include "library/ImportVideoSheet.h"

#include <cmath>

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "library/model/MediaTimeText.h"
#include "library/VideoImportFlow.h"
#include "platform/core/Numeric.h"
#include "ui/PlainLabel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = plainLabel(text, parent);
    restyleFont(label, 1, QFont::DemiBold);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// The thumbnail in a phone-like bezel whose corners follow the device choice.
class ImportVideoPreview : public QWidget {
public:
    ImportVideoPreview(std::optional<QImage> thumbnail, QWidget* parent)
        : QWidget(parent), m_thumbnail(std::move(thumbnail)) {
        setObjectName(QStringLiteral("importVideoPreview"));
        setFixedSize(210, 360);
        setAccessibleName(QStringLiteral("Preview of the recording"));
    }
    // Only the corner radii depend on this, so a repaint is enough and the layout stays as it is.
    void setIPhone(bool isIPhone) {
        m_isIPhone = isIPhone;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath area;
        area.addRoundedRect(QRectF(rect()), 12, 12);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.05);
        painter.fillPath(area, fill);
        // No thumbnail and a null image both end here, with the film symbol centred: in the 210 by
        // 360 preview its 40-point square starts at (85, 160).
        if (!m_thumbnail || m_thumbnail->isNull()) {
            const QPixmap film = symbolPixmap("film", 40, palette().color(QPalette::PlaceholderText), devicePixelRatioF());
            painter.drawPixmap(QPointF((width() - 40) / 2.0, (height() - 40) / 2.0), film);
            return;
        }
        // The bezel sits 18 points in; the picture fits inside its 5-point edge.
        const QRectF bounds = QRectF(rect()).adjusted(18, 18, -18, -18).adjusted(5, 5, -5, -5);
        // The 18-point margin and 5-point bezel leave 164 by 314 points. A 1206 by 2622 recording
        // is limited by its height and becomes about 144.4 by 314; a wide one is limited by the
        // 164 instead.
        const QSizeF fitted = QSizeF(m_thumbnail->size()).scaled(bounds.size(), Qt::KeepAspectRatio);
        const QRectF picture(bounds.center().x() - fitted.width() / 2, bounds.center().y() - fitted.height() / 2,
                             fitted.width(), fitted.height());
        const double inner = m_isIPhone ? 22 : 16;
        const double outer = m_isIPhone ? 26 : 20;
        QPainterPath bezel;
        bezel.addRoundedRect(picture.adjusted(-5, -5, 5, 5), outer, outer);
        painter.fillPath(bezel, Qt::black);
        QPainterPath screen;
        screen.addRoundedRect(picture, inner, inner);
        // The image has square corners of its own; the clip is what rounds them. It is set after
        // the bezel is filled, since it would otherwise cut the bezel away.
        painter.setClipPath(screen);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(picture, *m_thumbnail);
    }

private:
    std::optional<QImage> m_thumbnail;
    bool m_isIPhone = false;
};

}  // namespace

// Sizes and rates are rounded to whole numbers before they are shown, so 59.94 reads as "60 fps".
// A rate of zero or below adds no part, and so no stray separator.
QString ImportVideoSheet::summary(const ImportedVideo& video) {
    QStringList parts{QString::fromStdString(video.url.filename().string()), minutesSecondsText(video.duration),
                      QStringLiteral("%1 \u00D7 %2")
                          .arg(saturatingInt64(std::round(video.size.width)))
                          .arg(saturatingInt64(std::round(video.size.height)))};
    if (video.frameRate > 0)
        parts << QStringLiteral("%1 fps").arg(saturatingInt64(std::round(video.frameRate)));
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString ImportVideoSheet::deviceName(const std::optional<IPhoneDisplay>& iPhone) {
    return iPhone ? QString::fromStdString(iPhone->name) : QStringLiteral("Android phone");
}

// The caption is worked out from the current values, not from a record of clicks. A user who picks
// the very model that the screen size gives still reads "Matched by screen size". Having no model
// is answered first, so the comparison runs only for a model that is set.
QString ImportVideoSheet::sourceCaption(const ImportedVideo& video, const std::optional<IPhoneDisplay>& iPhone) {
    if (!iPhone)
        return QStringLiteral("Uses your current frame style");
    if (IPhoneDisplay::matching(video.size.width, video.size.height) == iPhone)
        return QStringLiteral("Matched by screen size");
    return QStringLiteral("Chosen by you");
}

// The flow is held by reference and must outlive the sheet. The video is moved into m_video, so
// the body reads m_video and must not go back to the parameter.
ImportVideoSheet::ImportVideoSheet(VideoImportFlow& flow, ImportedVideo video, QWidget* parent)
    : QDialog(parent), m_flow(flow), m_video(std::move(video)) {
    setObjectName(QStringLiteral("importVideoSheet"));
    setWindowTitle(QStringLiteral("Import Screen Recording"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(640);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);

    auto* title = plainLabel(QStringLiteral("Import Screen Recording"), this);
    restyleFont(title, 1.3, QFont::DemiBold);
    column->addWidget(title);
    auto* summaryLine = plainLabel(QString(), this);
    summaryLine->setObjectName(QStringLiteral("importSummary"));
    summaryLine->setForegroundRole(QPalette::PlaceholderText);
    // 592 is the fixed width of 640 less the 24-point margins on both sides. Cutting in the middle
    // keeps the start of the file name and the figures at the end; the tooltip has the whole text.
    summaryLine->setText(summaryLine->fontMetrics().elidedText(summary(m_video), Qt::ElideMiddle, 592));
    summaryLine->setToolTip(summary(m_video));
    column->addWidget(summaryLine);

    auto* body = new QHBoxLayout;
    body->setSpacing(22);
    auto* preview = new ImportVideoPreview(m_video.thumbnail, this);
    // Kept as a plain QWidget because the preview class is local to this file; refresh casts it
    // back, so nothing but an ImportVideoPreview may be stored here.
    m_preview = preview;
    body->addWidget(preview, 0, Qt::AlignTop);
    auto* choices = new QVBoxLayout;
    choices->setSpacing(18);

    auto* device = new QVBoxLayout;
    device->setSpacing(8);
    device->addWidget(caption(QStringLiteral("Device"), this));
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("importDeviceRow"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(10, 10, 10, 10);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_deviceName = plainLabel(QString(), box);
    m_deviceName->setObjectName(QStringLiteral("importDeviceName"));
    restyleFont(m_deviceName, 1, QFont::DemiBold);
    m_sourceCaption = plainLabel(QString(), box);
    m_sourceCaption->setObjectName(QStringLiteral("importDeviceSource"));
    m_sourceCaption->setForegroundRole(QPalette::PlaceholderText);
    names->addWidget(m_deviceName);
    names->addWidget(m_sourceCaption);
    boxRow->addLayout(names, 1);
    auto* change = new QToolButton(box);
    change->setObjectName(QStringLiteral("importDeviceChange"));
    change->setText(QStringLiteral("Change"));
    change->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(change);
    // Starts from the flow's current options and replaces only the device, so the zoom choice
    // survives. It leaves the labels alone, as refresh writes them.
    auto choose = [this](std::optional<IPhoneDisplay> iPhone) {
        VideoImportOptions options = m_flow.options();
        options.iPhone = std::move(iPhone);
        m_flow.setOptions(options);
    };
    menu->addAction(QStringLiteral("Android or other phone"), this, [choose] { choose(std::nullopt); });
    menu->addSeparator();
    // Each action captures its model by value, since the loop's reference is gone by the time the
    // action is triggered.
    for (const IPhoneDisplay& model : IPhoneDisplay::all())
        menu->addAction(QString::fromStdString(model.name), this, [choose, model] { choose(model); });
    change->setMenu(menu);
    boxRow->addWidget(change, 0, Qt::AlignVCenter);
    device->addWidget(box);
    choices->addLayout(device);

    auto* zoom = new QVBoxLayout;
    zoom->setSpacing(8);
    zoom->addWidget(caption(QStringLiteral("Zoom"), this));
    m_zooms = new QButtonGroup(this);
    const std::pair<QString, QString> zoomChoices[] = {
        {QStringLiteral("Suggest zooms from what changes on screen"),
         QStringLiteral("Mirovan finds where the action is. You review every suggestion in the Zoom track.")},
        {QStringLiteral("No zooms"), QStringLiteral("Start from the full phone and add zooms yourself.")},
    };
    for (int index = 0; index < 2; ++index) {
        auto* choice = new QRadioButton(zoomChoices[index].first, this);
        choice->setObjectName(index == 0 ? QStringLiteral("importSuggestZooms") : QStringLiteral("importNoZooms"));
        // The index becomes the button's id: 0 suggests zooms, 1 does not. The click handler and
        // refresh both rely on this numbering, so reordering the choices means changing them too.
        m_zooms->addButton(choice, index);
        zoom->addWidget(choice);
        auto* explanation = plainLabel(zoomChoices[index].second, this);
        explanation->setWordWrap(true);
        explanation->setForegroundRole(QPalette::PlaceholderText);
        explanation->setContentsMargins(24, 0, 0, 0);
        zoom->addWidget(explanation);
    }
    // idClicked answers to clicks and not to setChecked, so refresh can set the checked button
    // without writing the options again.
    connect(m_zooms, &QButtonGroup::idClicked, this, [this](int id) {
        VideoImportOptions options = m_flow.options();
        options.suggestsZooms = id == 0;
        m_flow.setOptions(options);
    });
    choices->addLayout(zoom);
    choices->addStretch();
    body->addLayout(choices, 1);
    column->addLayout(body);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* footer = new QHBoxLayout;
    m_progress = new QWidget(this);
    auto* progressRow = new QHBoxLayout(m_progress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(m_progress);
    // An equal minimum and maximum of 0 makes Qt show a busy bar with no percentage.
    spinner->setRange(0, 0);
    spinner->setFixedWidth(60);
    spinner->setTextVisible(false);
    m_progressText = plainLabel(QString(), m_progress);
    m_progressText->setObjectName(QStringLiteral("importProgressText"));
    m_progressText->setForegroundRole(QPalette::PlaceholderText);
    progressRow->addWidget(spinner);
    progressRow->addWidget(m_progressText);
    footer->addWidget(m_progress);
    footer->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("importCancel"));
    // Without this, Cancel would become the default button on gaining focus; now Return stays with
    // "Open in Editor".
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &ImportVideoSheet::reject);
    m_confirm = new QPushButton(QStringLiteral("Open in Editor"), this);
    m_confirm->setObjectName(QStringLiteral("importConfirm"));
    m_confirm->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, [this] { m_flow.confirm(); });
    footer->addWidget(m_cancel);
    footer->addWidget(m_confirm);
    column->addLayout(footer);

    // The first refresh fills the labels that were created empty and sets the checked zoom choice.
    // It uses nearly all the widget members, so it has to come after they are made.
    m_flowWatch = m_flow.changed().connect([this] { refresh(); });
    refresh();
}

// Carries state one way, from the flow to the widgets. It can run any number of times and must not
// write options, or a change would set off another one.
void ImportVideoSheet::refresh() {
    const VideoImportOptions& options = m_flow.options();
    static_cast<ImportVideoPreview*>(m_preview)->setIPhone(options.iPhone.has_value());
    m_deviceName->setText(deviceName(options.iPhone));
    m_sourceCaption->setText(sourceCaption(m_video, options.iPhone));
    m_zooms->button(options.suggestsZooms ? 0 : 1)->setChecked(true);
    const bool importing = m_flow.isImporting();
    m_progress->setVisible(importing);
    m_progressText->setText(options.suggestsZooms ? QStringLiteral("Importing and looking for zooms\u2026")
                                                  : QStringLiteral("Importing\u2026"));
    // Cancel is left enabled during an import because it leads to reject, which is how a running
    // import is stopped.
    m_confirm->setEnabled(!importing);
    for (QAbstractButton* button : m_zooms->buttons())
        button->setEnabled(!importing);
}

// Overrides the single point that all ways of dismissing the dialog reach. Unless m_closing is
// set, it leaves the sheet open and passes the request to the flow: cancel while importing,
// otherwise drop the pending video.
void ImportVideoSheet::reject() {
    if (m_closing) {
        QDialog::reject();
        return;
    }
    // Escape, Cancel and the window's close button stop an import that runs; the flow
    // closes the sheet once the import has ended.
    if (m_flow.isImporting()) {
        m_flow.cancelImport();
        return;
    }
    m_flow.setPending(std::nullopt);
}

// The flag goes up first, so a reject that arrives during or after closing passes straight to
// QDialog and does not clear the flow's video again. Disconnecting stops further refreshes of a
// sheet on its way out. The sheet deletes itself on close, so callers must not use it afterwards.
void ImportVideoSheet::closeWithoutClearing() {
    m_closing = true;
    m_flowWatch.disconnect();
    QDialog::reject();
}

}  // namespace mirovan
