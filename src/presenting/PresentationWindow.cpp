/*
 * Hosts the given content in a frameless window and keeps the window's proportions in step with
 * the stage. The constructor records the first stage size, present() uses it for placement and
 * starts the timer, and each tick calls refitAspect() until closeEvent() stops it.
 */
#include "presenting/PresentationWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "presenting/PresentationPlacement.h"

namespace mirovan {
namespace {

Rect rectOf(const QRect& r) { return Rect{{double(r.x()), double(r.y())}, {double(r.width()), double(r.height())}}; }

}  // namespace

PresentationWindow::PresentationWindow(std::unique_ptr<QWidget> content,
                                       std::function<std::optional<Size>()> currentStageSize,
                                       std::function<void()> onClose)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_currentStageSize(std::move(currentStageSize)),
      m_onClose(std::move(onClose)) {
    // close() schedules deletion, so the window must be created with new and its holder needs a
    // pointer that notices the deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Mirovan Presentation"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout gives the content this window as parent, which then owns it; hence release().
    layout->addWidget(content.release());
    resize(1280, 720);
    m_aspectTimer.setInterval(kRefitIntervalMs);
    connect(&m_aspectTimer, &QTimer::timeout, this, [this] { refitAspect(); });
    // The window is still hidden, so this only records the size that present() needs.
    refitAspect();
}

PresentationWindow::~PresentationWindow() = default;

void PresentationWindow::present(QScreen* avoid) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<Rect> frames;
    std::optional<int> avoided;
    for (int i = 0; i < screens.size(); ++i) {
        frames.push_back(rectOf(screens[i]->availableGeometry()));
        if (screens[i] == avoid)
            avoided = i;
    }
    if (const auto placement = placePresentationWindow(frames, avoided, m_stageSize)) {
        const Rect& f = placement->frame;
        setGeometry(QRect(int(std::lround(f.minX())), int(std::lround(f.minY())), int(std::lround(f.size.width)),
                          int(std::lround(f.size.height))));
        if (placement->fullScreen) {
            // The window manager puts a full-screen window on the screen it sits on.
            winId();
            // The winId() call above forces the native window into being; without it
            // windowHandle() could be null. The placement's index is valid here because the frames
            // were gathered in the order of this list.
            windowHandle()->setScreen(screens[placement->screen]);
            showFullScreen();
        } else {
            show();
        }
    } else {
        show();
    }
    raise();
    activateWindow();
    m_aspectTimer.start();
}

void PresentationWindow::refitAspect() {
    const std::optional<Size> current = m_currentStageSize();
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes.
    if (!current || !(current->width > 0) || !(current->height > 0))
        return;
    // Rounding keeps fractional jitter from counting as a change: 1280.2 and 1280.4 both become
    // 1280.
    const Size rounded{std::round(current->width), std::round(current->height)};
    if (m_stageSize == rounded)
        return;
    m_stageSize = rounded;
    if (isFullScreen() || !isVisible())
        return;
    // A window 1280 wide with a 1000 by 500 stage gets a height of 640. A difference of one pixel
    // is left alone, as it can come from rounding.
    const int target = int(std::lround(width() * stageAspect(m_stageSize)));
    if (std::abs(target - height()) <= 1)
        return;
    // Keeping the top edge: Qt's geometry is measured from the top already.
    setGeometry(QRect(geometry().topLeft(), QSize(width(), target)));
}

void PresentationWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PresentationWindow::closeEvent(QCloseEvent* event) {
    m_aspectTimer.stop();
    // The callback is taken out before it runs, so a further close event finds it empty and cannot
    // report the closing twice.
    if (auto onClose = std::exchange(m_onClose, nullptr))
        onClose();
    QWidget::closeEvent(event);
}

}  // namespace mirovan
