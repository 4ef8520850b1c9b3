/*
 * Assembles the stage: a toolbar above a canvas with overlays, and the inspector beside it. The
 * constructor builds the widgets first and then subscribes to the models, whose changes drive the
 * update, place and show methods. User actions mostly go the other way, into the models, and come
 * back through those subscriptions. Geometry follows the canvas: once it is laid out, the screen
 * status, the caption and the webcam bubble are placed from its result. Notices that end by
 * themselves use delayed calls on the executor, which the destructor cancels.
 */
#include "stage/window/StageView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

#include "device/viewer/DeviceViewerModel.h"
#include "library/ImportDropOverlay.h"
#include "library/ImportFailureAlert.h"
#include "library/VideoImportFlow.h"
#include "model/look/AppearanceSettings.h"
#include "model/stage/ScreenReveal.h"
#include "platform/core/SettingsStore.h"
#include "services/SceneOpener.h"
#include "services/SceneRequests.h"
#include "stage/canvas/DeviceStagePhone.h"
#include "stage/canvas/ScreenStatusView.h"
#include "stage/canvas/ServerFileChooser.h"
#include "stage/canvas/StageCanvas.h"
#include "stage/inspector/InspectorView.h"
#include "stage/model/StageModel.h"
#include "stage/window/CaptureControls.h"
#include "stage/window/DeviceStatusView.h"
#include "stage/window/FrameRateLabel.h"
#include "stage/window/FullScreenChrome.h"
#include "stage/window/RecordingCountdown.h"
#include "stage/window/RecordingDoneCard.h"
#include "stage/window/StageContextMenu.h"
#include "stage/window/StageDrop.h"
#include "stage/window/StageToast.h"
#include "stage/window/StageWebcamBubble.h"
#include "stage/window/ViewOnlyNotice.h"
#include "ui/CanvasAspectMenu.h"
#include "ui/PlainAlert.h"
#include "ui/SymbolIcons.h"
#include "ui/WindowDragStrip.h"

namespace mirovan {
namespace {

// The stage beside the inspector column, and alone.
constexpr int kMinimumStageWidthBesideInspector = 980;
constexpr int kMinimumStageWidthAlone = 1080;
constexpr int kMinimumHeight = 480;

// The parameters are taken by value and live in the coroutine's frame, so the install function
// stays alive across the wait. The view may be destroyed meanwhile: the QPointer is then null and
// the message is dropped.
Task<void> installDropped(std::function<Task<std::string>(std::filesystem::path)> install, std::filesystem::path file,
                          QPointer<StageView> view) {
    auto installing = install(std::move(file));
    const std::string message = co_await std::move(installing);
    if (view)
        view->showInstallStatus(message);
}

// The style draws a tool button's title right against its icon: the icon carries a
// transparent gap after the symbol.
void setIconWithGap(QToolButton& button, const QIcon& icon) {
    constexpr int kGap = 5;
    const int side = button.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &button);
    const qreal ratio = button.devicePixelRatioF();
    // The pixmap is sized in device pixels: with a side of 16 and a ratio of 2 it is 42 by 32.
    // Setting the ratio afterwards lets the painter work in logical units, 21 by 16.
    QPixmap padded(QSize(side + kGap, side) * ratio);
    padded.setDevicePixelRatio(ratio);
    padded.fill(Qt::transparent);
    QPainter painter(&padded);
    painter.drawPixmap(QPoint(0, 0), icon.pixmap(QSize(side, side), ratio));
    painter.end();
    button.setIconSize(QSize(side + kGap, side));
    button.setIcon(QIcon(padded));
}

StageToast* toast(std::string symbol, const QString& message, QWidget* parent) {
    auto* notice = new StageToast(std::move(symbol), parent);
    notice->setMessage(message);
    notice->hide();
    return notice;
}

}  // namespace

// Sets up the whole view and its subscriptions. m_shownLook starts as the current look because
// lookChanged hands it to the undo history as the state before the first change.
StageView::StageView(Services services, QWidget* parent)
    : QWidget(parent),
      m_services(std::move(services)),
      m_history(m_services.appearance, m_services.executor),
      m_shownLook(m_services.appearance.value()) {
    // Checked before a widget is made. makeAgentsButton, toggleSpeakerNotes and stageWindowShown
    // may be empty; they are tested where they are used.
    if (!m_services.installApp || !m_services.makeCamera || !m_services.shouldShowWifiHint)
        throw std::invalid_argument("StageView needs installApp, makeCamera and shouldShowWifiHint");
    setAcceptDrops(true);
    setMinimumHeight(kMinimumHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = makeToolbar();
    layout->addWidget(m_toolbar);

    auto* stage = m_stageArea = new QWidget(this);
    auto* stageLayout = m_stageLayout = new QGridLayout(stage);
    stageLayout->setContentsMargins(0, 0, 0, 0);
    m_canvas = new StageCanvas(m_services.stage, m_services.executor,
                               stagePhoneOf(m_services.device), false, stage);
    stageLayout->addWidget(m_canvas, 0, 0);
    // Over the phone's screen, under everything else that lies on the stage.
    DeviceViewerModel& device = m_services.device;
    m_screenStatus = new ScreenStatusView([&device] { device.retryConnection(); },
                                          [&scenes = m_services.scenes] { scenes.openWindow("phone-setup"); },
                                          [this, &device] { chooseScrcpyServerFile(window(), device); }, stage);
    m_screenStatus->cornerRadius = [this] { return m_canvas->shownScreenCornerRadius(); };
    m_connectedCaption = new ConnectedCaption(stage);
    m_connectedCaption->hide();
    // placeScreenStatus uses both the status view and the caption, so the callback is set once
    // they exist. The drop hint is made later, which updateDropHint allows for.
    m_canvas->onLaidOut = [this] { placeScreenStatus(); };
    m_webcamBubble = new StageWebcamBubble(m_services.appearance, m_services.stage.isCameraSettingsRequested,
                                           m_services.makeCamera, m_services.executor, stage);
    m_webcamBubble->cameras = m_services.cameras;
    // The stage model outlives the view: a leave sent while the view goes still lands.
    m_webcamBubble->onHover = [&stage = m_services.stage](bool over) { stage.isPointerOverOverlay = over; };
    m_canvas->installEventFilter(this);
    m_viewOnlyNotice = new ViewOnlyNotice(device.apple(), stage);
    stageLayout->addWidget(m_viewOnlyNotice, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    // All overlays let clicks and drops through; stackOverlays puts them in their order.
    m_dropHint = toast("film", QStringLiteral("Drop a screen recording here"), stage);
    m_dropHint->setSubdued(true);
    m_dropHint->setContentsMargins(0, 0, 0, 20);
    stageLayout->addWidget(m_dropHint, 0, 0, Qt::AlignHCenter | Qt::AlignBottom);
    m_dropTarget = new ImportDropOverlay(
        QStringLiteral("Drop to edit this recording"),
        QStringLiteral("Mirovan opens it in the editor with your current background, frame and style. The live phone keeps running."),
        stage);
    m_dropTarget->hide();
    stageLayout->addWidget(m_dropTarget, 0, 0);
    m_installStatus = toast("shippingbox", {}, stage);
    stageLayout->addWidget(m_installStatus, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_importProgress = toast("film", QStringLiteral("Importing recording\u2026"), stage);
    stageLayout->addWidget(m_importProgress, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_countdown = new RecordingCountdown(m_services.stage.recorder(), stage);
    stageLayout->addWidget(m_countdown, 0, 0, Qt::AlignCenter);
    m_wifiTip = toast("wifi", QStringLiteral("Wi\u2011Fi can drop frames. Plug in USB for the smoothest picture."), stage);
    stageLayout->addWidget(m_wifiTip, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_recordingWarning = toast("exclamationmark.triangle", {}, stage);
    stageLayout->addWidget(m_recordingWarning, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_screenshotSaved = toast("camera", {}, stage);
    stageLayout->addWidget(m_screenshotSaved, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    // The notices at the top sit 16 points below the edge.
    for (StageToast* notice : {m_installStatus, m_importProgress, m_wifiTip, m_recordingWarning, m_screenshotSaved})
        notice->setContentsMargins(0, 16, 0, 0);
    stackOverlays();
    // The inspector column beside the stage.
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(stage, 1);
    m_inspector = new InspectorView(
        InspectorView::Services{
            m_services.appearance, m_services.settings, m_services.device, [this] { openCameraSettings(); },
            m_services.installApp, [&scenes = m_services.scenes] { scenes.openWindow("logcat"); },
            DeveloperSection::chooseAppFile,
            [&presentation = m_services.stage](const StageCommand& command) { presentation.perform(command); },
            ShotsSection::Commands{
                [&presentation = m_services.stage] { presentation.saveShot(); },
                [&presentation = m_services.stage] { presentation.useStandardShots(); },
                [&presentation = m_services.stage](int from, int to) { presentation.moveShot(from, to); }},
            m_services.stage.frames(),
            [&presentation = m_services.stage] { presentation.phoneSizing().restoreDefaultSize(); },
            PhoneKeyboardSection::Typing{m_services.stage.isTypingOnPhone,
                                         [&presentation = m_services.stage] { presentation.toggleTyping(); }},
            m_services.stage.activeShot, &m_services.stage.wallpaper()},
        this);
    body->addWidget(m_inspector);
    showInspector();
    layout->addLayout(body, 1);

    QAction* undo = m_undoAction = m_undo.createUndoAction(this);
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    addAction(undo);
    QAction* redo = m_redoAction = m_undo.createRedoAction(this);
    redo->setShortcut(QKeySequence::Redo);
    redo->setShortcutContext(Qt::WindowShortcut);
    addAction(redo);

    // The subscriptions begin once the widgets their handlers rely on exist. The done card and the
    // full-screen chrome may be absent, so the handlers test for that.
    m_watches.push_back(m_services.appearance.observe([this](const Appearance& look) { lookChanged(look); }));
    m_watches.push_back(
        m_services.stage.stageCamera().displayed.observe([this](const auto&) {
            placeWebcamBubble();
            placeScreenStatus();
        }));
    // updateScreenStatus runs before updateOverlays, because the drop hint's visibility depends on
    // whether the status view is shown and where it lies.
    m_watches.push_back(m_services.device.state.subscribe([this](const auto&) {
        offerPhoneSetup();
        showWifiToastIfNeeded();
        updateScreenStatus();
        updateOverlays();
    }));
    m_watches.push_back(m_services.device.devices.subscribe([this](const auto&) { updateScreenStatus(); }));
    m_watches.push_back(m_services.device.pluggedBrand.subscribe([this](const auto&) { updateScreenStatus(); }));
    m_watches.push_back(
        m_services.device.serverFile().problem.subscribe([this](const auto&) { updateScreenStatus(); }));
    m_watches.push_back(m_services.stage.isInspectorPresented.observe([this](bool) { showInspector(); }));
    m_watches.push_back(m_services.stage.isPhonePresent.observe([this](bool) { updateScreenStatus(); }));
    m_watches.push_back(m_services.showsFrameRate.observe([this](bool shows) { m_frameRate->setVisible(shows); }));
    m_watches.push_back(m_services.videoImport.changed().connect([this] { updateOverlays(); }));
    // The phone's own fingers: the leading one carries the pointer, the others are drawn beside it.
    m_watches.push_back(m_services.device.physicalTouches.connect(
        [this](const PointerEvent& touch) { m_canvas->handlePhoneTouch(touch); }));
    m_watches.push_back(m_services.device.otherFingers.subscribe(
        [this](const std::vector<Point>& fingers) { m_canvas->setOtherFingers(fingers); }));
    StageRecorder& recorder = m_services.stage.recorder();
    m_watches.push_back(recorder.stateChanges().observe([this](const StageRecorder::State& state) {
        m_screenshotButton->setEnabled(state.kind == StageRecorder::State::Kind::idle);
    }));
    m_watches.push_back(recorder.lastClip.observe([this](const auto& clip) { showDoneCard(clip); }));
    // Full screen keeps the card back; it shows once full screen ends.
    m_watches.push_back(m_services.stage.isFullScreen.observe([this, &recorder](bool fullScreen) {
        showDoneCard(recorder.lastClip.get());
        if (m_fullScreenChrome)
            m_fullScreenChrome->setFullScreen(fullScreen);
    }));
    // The file manager may not show where the picture went: the stage says it.
    m_watches.push_back(recorder.screenshotSaved.connect([this](const std::filesystem::path& file) {
        m_screenshotSaved->setMessage(QStringLiteral("Saved %1 to Pictures \u203A Mirovan")
                                          .arg(QString::fromStdString(file.filename().string())));
        m_screenshotSaved->show();
        m_screenshotSaved->raise();
        // Without this a second screenshot's notice would be cut short by the delayed hide of the
        // first.
        m_screenshotSavedEnd.cancel();
        m_screenshotSavedEnd =
            m_services.executor.postAfter(screenshotNoticeDuration, [this] { m_screenshotSaved->hide(); });
    }));
    m_watches.push_back(recorder.warning.observe(
        [this](const std::optional<RecordingFailure>& warning) { showRecordingWarning(warning); }));
    m_watches.push_back(recorder.failure.observe(
        [this](const std::optional<RecordingFailure>& failure) { showRecordingFailure(failure); }));

    showDoneCard(recorder.lastClip.get());
    // Projects asked for before the stage existed open now, in order.
    m_services.requests.attach(m_services.scenes);
    updateOverlays();
}

// The delayed calls for the install status, the caption, the Wi-Fi tip and the screenshot notice
// capture this, so running one after the view is gone would touch destroyed widgets.
StageView::~StageView() {
    m_installStatusEnd.cancel();
    m_captionEnd.cancel();
    m_wifiTipEnd.cancel();
    m_recordingWarningEnd.cancel();
    m_screenshotSavedEnd.cancel();
}

// Raises a flag in the stage model. The webcam bubble was given the same flag in the constructor,
// so the toolbar and the inspector can ask for the settings without knowing the bubble.
void StageView::openCameraSettings() {
    m_services.stage.isCameraSettingsRequested = true;
}

// Builds the row and stores the parts that change later. The watches on the frame rate setting and
// the recorder are set up afterwards, so the first visibility and enabled state are read from the
// models here.
QWidget* StageView::makeToolbar() {
    auto* toolbar = new WindowDragStrip(this);
    toolbar->setObjectName(QStringLiteral("stageToolbar"));
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);

    m_deviceStatus = new DeviceStatusView(m_services.device, toolbar);
    row->addWidget(m_deviceStatus);
    m_frameRate = new FrameRateLabel(m_services.device.frameHub(), toolbar);
    m_frameRate->setVisible(m_services.showsFrameRate.get());
    row->addWidget(m_frameRate);
    // This stretch and the equal one after the aspect menu share the free width, so the menu sits
    // midway between its neighbours. That is the window's centre only when both sides are equally
    // wide.
    row->addStretch(1);
    AppearanceSettings& appearance = m_services.appearance;
    m_aspectMenu = new CanvasAspectMenu([&appearance] { return appearance.value().canvasAspect; },
                                        [&appearance](CanvasAspect aspect) {
                                            appearance.update([aspect](Appearance& look) { look.canvasAspect = aspect; });
                                        },
                                        toolbar);
    row->addWidget(m_aspectMenu);
    row->addStretch(1);
    row->addWidget(new CaptureControls(
        m_services.stage, m_services.settings,
        {m_services.cameras, [this] { m_services.scenes.openWindow("library"); }, [this] { openCameraSettings(); }},
        toolbar));

    // The inspector's group: Projects, Save Screenshot, agents, Inspector.
    auto* projects = new QToolButton(toolbar);
    projects->setObjectName(QStringLiteral("projects"));
    projects->setText(QStringLiteral("Projects"));
    setIconWithGap(*projects, symbolIcon("film.stack"));
    projects->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    projects->setAutoRaise(true);
    projects->setToolTip(QStringLiteral("Projects: your recordings and imported videos (Shift+Ctrl+L)"));
    connect(projects, &QToolButton::clicked, this, [this] { m_services.scenes.openWindow("library"); });
    row->addWidget(projects);

    auto* screenshot = new QToolButton(toolbar);
    screenshot->setObjectName(QStringLiteral("saveScreenshot"));
    screenshot->setText(QStringLiteral("Save Screenshot"));
    screenshot->setIcon(symbolIcon("camera"));
    screenshot->setAutoRaise(true);
    screenshot->setToolTip(QStringLiteral("Save a screenshot of the canvas to Pictures \u203A Mirovan"));
    connect(screenshot, &QToolButton::clicked, this, [this] {
        m_services.stage.perform(StageCommand::simple(StageCommand::Kind::saveStill));
    });
    screenshot->setEnabled(m_services.stage.recorder().state().kind == StageRecorder::State::Kind::idle);
    m_screenshotButton = screenshot;
    row->addWidget(screenshot);
    if (m_services.makeAgentsButton)
        row->addWidget(m_services.makeAgentsButton(toolbar));

    auto* inspector = new QToolButton(toolbar);
    inspector->setObjectName(QStringLiteral("inspector"));
    inspector->setText(QStringLiteral("Inspector"));
    inspector->setIcon(symbolIcon("sidebar.trailing"));
    inspector->setAutoRaise(true);
    inspector->setToolTip(QStringLiteral("Show or hide the inspector (Alt+Ctrl+I)"));
    // Changes the model only: showInspector follows through the subscription, as it does when the
    // context menu flips the same value.
    connect(inspector, &QToolButton::clicked, this, [&presentation = m_services.stage] {
        presentation.isInspectorPresented = !presentation.isInspectorPresented.get();
    });
    row->addWidget(inspector);
    return toolbar;
}

// Answers a change of the look. The exchange keeps the new look for the next call and yields the
// previous one, so the history receives a before and after pair.
void StageView::lookChanged(const Appearance& look) {
    const Appearance old = std::exchange(m_shownLook, look);
    m_history.record(old, look, &m_undo);
    m_aspectMenu->refresh();
    // The stage rectangle may have changed with the look; the canvas has not necessarily
    // heard of the change yet.
    m_canvas->relayout();
    // Reads the layout that relayout() has just computed, so it must come after.
    placeWebcamBubble();
    if (old.recordsPhoneSound != look.recordsPhoneSound)
        syncPhoneSound(look.recordsPhoneSound);
}

void StageView::syncPhoneSound(bool recordsPhoneSound) {
    // A different wish restarts the phone's session, so only a real change is passed on.
    if (m_services.device.wantsPhoneSound() != recordsPhoneSound)
        m_services.device.setWantsPhoneSound(recordsPhoneSound);
}

// Shows the connection state in place of the phone's screen until it streams, then the connected
// caption for a while. m_wasStreaming remembers the last call's state, so that the moment
// streaming begins can be told from streaming that goes on.
void StageView::updateScreenStatus() {
    DeviceViewerModel& device = m_services.device;
    const DeviceViewerModel::State& state = device.state.get();
    const bool streaming = state.isStreaming();
    m_screenStatus->setStatus(state,
                              currentAndroidSetupStep(device.pluggedBrand.get().has_value(), device.devices.get()),
                              device.serverFile().problem.get());
    // It stands for the phone's screen: a hidden phone takes it away too.
    m_screenStatus->setVisible(!streaming && m_services.stage.isPhonePresent.get());
    // Taken once per start of streaming. Later calls while it streams, such as after a change in
    // the device list, enter neither branch and leave the caption's time running.
    if (streaming && !m_wasStreaming) {
        m_connectedCaption->setDeviceName(QString::fromStdString(state.text()));
        m_connectedCaption->show();
        m_captionEnd.cancel();
        m_captionEnd = m_services.executor.postAfter(Seconds(ScreenReveal::captionDuration),
                                                     [this] { m_connectedCaption->hide(); });
    } else if (!streaming) {
        m_captionEnd.cancel();
        m_connectedCaption->hide();
    }
    m_wasStreaming = streaming;
    placeScreenStatus();
}

// The screen rectangle is in the canvas's coordinates; adding the canvas's position turns it into
// those of the stage area, the parent of both widgets. toAlignedRect rounds outwards, so the whole
// screen is covered: from 10.4 to 110.6 becomes from 10 to 111.
void StageView::placeScreenStatus() {
    const QRect screen = m_canvas->shownScreenRect().toAlignedRect().translated(m_canvas->pos());
    m_screenStatus->setGeometry(screen);
    m_connectedCaption->setGeometry(screen);
    // A close-up can bring the screen down to where the drop hint lies.
    updateDropHint();
}

// Works from the layout the canvas computed last. After a change of look or size the canvas must
// be laid out first, as lookChanged and eventFilter do.
void StageView::placeWebcamBubble() {
    const Rect& stage = m_canvas->layout().stage;
    m_webcamBubble->place(QRectF(stage.minX(), stage.minY(), stage.width(), stage.height()),
                          m_services.stage.stageCamera().displayed.get().zoom);
}

void StageView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu from an earlier click may still exist, since popup() returns at once. Deleting a null
    // pointer is harmless.
    delete m_contextMenu.data();
    m_contextMenu = new QMenu(this);
    m_contextMenu->setAttribute(Qt::WA_DeleteOnClose);
    StageContextMenu{m_services.stage, m_services.device,
                     [&scenes = m_services.scenes] { scenes.openWindow("library"); }, m_services.toggleSpeakerNotes}
        .fill(*m_contextMenu);
    m_contextMenu->popup(event->globalPos());
    event->accept();
}

// Watches the canvas for resizes and the done card for the pointer. The events are not consumed
// here: the base class's result is returned, so the watched widgets still handle them.
bool StageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_canvas && event->type() == QEvent::Resize) {
        m_canvas->relayout();  // before the canvas's own handler, which comes next
        placeWebcamBubble();
    }
    // Over the done card the stage hides its own pointer.
    if (watched == m_doneCard && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        m_services.stage.isPointerOverOverlay = event->type() == QEvent::Enter;
    return QWidget::eventFilter(watched, event);
}

// Opens the phone setup window at most once in the view's life, when the device is waiting and no
// model is known. While the welcome has not been seen it returns without setting the flag, so a
// later state change tries again.
void StageView::offerPhoneSetup() {
    if (m_hasOfferedSetup)
        return;
    DeviceViewerModel& device = m_services.device;
    if (device.state.get().kind() != DeviceViewerModel::State::Kind::waiting || device.deviceModel.get())
        return;
    if (!m_services.settings.boolValue(welcomeSeenKey, false))
        return;
    // Set before the window opens, so a state change during the opening cannot offer it twice.
    m_hasOfferedSetup = true;
    m_services.scenes.openWindow("phone-setup");
}

// Runs on a change of the device state. shouldShowWifiHint is asked only for a streaming phone
// with an active connection; the test before it also guards the dereference of activeConnection().
void StageView::showWifiToastIfNeeded() {
    DeviceViewerModel& device = m_services.device;
    if (!device.state.get().isStreaming() || !device.activeConnection())
        return;
    if (!m_services.shouldShowWifiHint(device.activeConnection()->device))
        return;
    m_wifiTip->show();
    m_wifiTipEnd.cancel();
    m_wifiTipEnd = m_services.executor.postAfter(wifiTipDuration, [this] { m_wifiTip->hide(); });
}

// raise() puts a widget on top of its siblings, so the last one in the list ends highest. The
// webcam bubble and the screen status are not in it and so lie beneath; the recording warning and
// the screenshot notice are raised by their own handlers when shown. The done card's holder is
// null while no card is up.
void StageView::stackOverlays() {
    // Bottom to top, whichever was made last: the drop target covers the done card, the
    // notices at the top lie over everything.
    for (QWidget* overlay : std::initializer_list<QWidget*>{m_countdown, m_doneCardHolder, m_viewOnlyNotice, m_dropHint,
                                                            m_dropTarget, m_installStatus, m_wifiTip, m_importProgress})
        if (overlay)
            overlay->raise();
}

// Derives visibility from the current state rather than from what changed, so callers can run it
// repeatedly without harm.
void StageView::updateOverlays() {
    const VideoImportFlow& import = m_services.videoImport;
    const bool sheetHoldsVideo = import.pending().has_value();
    updateDropHint();
    m_dropTarget->setVisible(m_isVideoDropTargeted);
    m_importProgress->setVisible(import.isImporting() && !sheetHoldsVideo);
    // The text itself tells whether an install notice is up; the delayed call in showInstallStatus
    // clears it to end the notice.
    m_installStatus->setVisible(!m_installStatus->message().isEmpty());

    ImportFailureAlert::follow(m_services.videoImport, this);
}

void StageView::updateDropHint() {
    if (!m_dropHint)  // the canvas lays out before the overlays are made
        return;
    // The hint gives way to a streaming phone, a drag, an import, a done card and the status view.
    // The overlap test comes last, so its size computations run only when the other conditions
    // hold.
    m_dropHint->setVisible(!m_services.device.state.get().isStreaming() && !m_isVideoDropTargeted &&
                           !m_services.videoImport.isImporting() && !m_doneCard && !dropHintCoversScreen());
}

// The place is calculated rather than read from the hint's geometry, because the layout skips
// hidden widgets and can leave their geometry stale. On a stage of 1000 by 600, a size hint of 300
// by 53 with the bottom margin of 20 gives a capsule at x 350, y 547, 300 by 33, ending 20 above
// the edge.
bool StageView::dropHintCoversScreen() const {
    // isHidden() asks for an explicit hide. isVisible() would also be false while the window
    // itself is not shown yet.
    if (m_screenStatus->isHidden())
        return false;
    // Where the layout puts the hint's capsule: centred at the stage's bottom, above its margin.
    const QSize hint = m_dropHint->sizeHint();
    const QMargins margins = m_dropHint->contentsMargins();
    const QRect place((m_stageArea->width() - hint.width()) / 2, m_stageArea->height() - hint.height() + margins.top(),
                      hint.width(), hint.height() - margins.top() - margins.bottom());
    return place.intersects(m_screenStatus->geometry());
}

// Shows the text an install ended with; an empty stored message means that no notice is up. A
// message that arrives while one shows replaces the text but starts no new delay, so it goes when
// the first one's time ends.
void StageView::showInstallStatus(const std::string& message) {
    const bool appears = m_installStatus->message().isEmpty();
    m_installStatus->setMessage(QString::fromStdString(message));
    if (appears) {
        m_installStatusEnd = m_services.executor.postAfter(installStatusDuration, [this] {
            m_installStatus->setMessage({});
            updateOverlays();
        });
    }
    updateOverlays();
}

void StageView::setDropTargeted(bool targeted) {
    m_isVideoDropTargeted = targeted;
    updateOverlays();
}

void StageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The chrome needs the window and its menu bar, so it is made at the first show rather than in
    // the constructor, where window() may still be the view itself. The full-screen subscription
    // skips it until then, so it is given the current state here.
    if (!m_fullScreenChrome) {
        m_fullScreenChrome = std::make_unique<FullScreenChrome>(
            *window(), std::vector<QWidget*>{window()->findChild<QMenuBar*>(), m_toolbar});
        m_fullScreenChrome->setFullScreen(m_services.stage.isFullScreen.get());
    }
    if (m_services.stageWindowShown)
        m_services.stageWindowShown(window());
}

void StageView::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls())
        return;
    // Drags with URLs of whatever kind are accepted here; without acceptance Qt would send neither
    // the leave nor the drop. Whether the first URL is a local file is decided at the drop.
    event->acceptProposedAction();
    setDropTargeted(true);
}

void StageView::dragLeaveEvent(QDragLeaveEvent* event) {
    QWidget::dragLeaveEvent(event);
    setDropTargeted(false);
}

void StageView::dropEvent(QDropEvent* event) {
    // A drop ends the drag without a leave event, so the overlay is taken away here.
    setDropTargeted(false);
    if (handleDrop(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Returns whether the drop was taken, which dropEvent turns into accepting or ignoring the event.
// Installs and imports are only started here and can go on after the return.
bool StageView::handleDrop(const QList<QUrl>& urls) {
    const std::optional<StageDrop> drop = StageDrop::of(urls);
    if (!drop)
        return false;
    if (drop->kind == StageDrop::Kind::installApp) {
        // Finished installs are swept out when a new one starts, so the list does not grow with
        // each drop. Running ones stay, so several installs can overlap.
        std::erase_if(m_installs, [](const TaskHandle& task) { return task.isDone(); });
        m_installs.push_back(
            spawn(m_services.executor, installDropped(m_services.installApp, drop->file, QPointer<StageView>(this))));
        return true;
    }
    // The flow keeps the import: it goes on if the window closes and stops when the program quits.
    m_services.videoImport.start(m_services.videoImport.importNow(drop->file));
    return true;
}

void StageView::showInspector() {
    const bool presented = m_services.stage.isInspectorPresented.get();
    // With the inspector shown the stage may be 100 points narrower, 980 instead of 1080, since
    // the column beside it takes width too.
    m_stageArea->setMinimumWidth(presented ? kMinimumStageWidthBesideInspector : kMinimumStageWidthAlone);
    m_inspector->setVisible(presented);
}

// Takes down a card that is up and builds a new one if there is a clip and the stage is not in
// full screen. It runs for a new or cleared clip and for a change of full screen, so the same clip
// can get a fresh card later.
void StageView::showDoneCard(const std::optional<RecordedClip>& clip) {
    // The card may be closing itself from one of its buttons: it goes once that is done.
    if (m_doneCardHolder) {
        m_doneCardHolder->hide();
        m_doneCardHolder->deleteLater();
        m_doneCardHolder = nullptr;
        // The card lives on until the event loop deletes it with its holder; without the filter
        // its late events can no longer change the pointer flag.
        m_doneCard->removeEventFilter(this);
        m_doneCard = nullptr;
        // A card that goes from under the pointer sends no leave.
        if (m_services.stage.isPointerOverOverlay.get())
            m_services.stage.isPointerOverOverlay = false;
    }
    if (clip && !m_services.stage.isFullScreen.get()) {
        StageRecorder& recorder = m_services.stage.recorder();
        SceneRequests& requests = m_services.requests;
        SceneOpener& scenes = m_services.scenes;
        // A copy: the clip reference may point into the recorder's lastClip, which can change
        // while the card is up.
        const std::filesystem::path project = clip->url;
        StageModel& presentation = m_services.stage;
        m_doneCard = new RecordingDoneCard(*clip, presentation.exporter(), presentation.exportSettings(),
                                           RecordingDoneCard::Actions{
                                               [&requests, project] { requests.openEditor(project); },
                                               [&presentation](std::optional<ExportPreset> preset) {
                                                   presentation.exportClip(preset);
                                               },
                                               [&recorder] { recorder.revealLastClip(); },
                                               [&scenes] { scenes.openWindow("library"); },
                                               [&recorder] { recorder.trashLastClip(); },
                                               [this] { dismissDoneCard(); },
                                           },
                                           m_services.executor, m_services.background);
        m_doneCard->installEventFilter(this);
        // 16 points in from the stage's bottom-trailing corner.
        m_doneCardHolder = new QWidget;
        auto* inset = new QVBoxLayout(m_doneCardHolder);
        inset->setContentsMargins(16, 16, 16, 16);
        inset->addWidget(m_doneCard);
        // Adding the holder to the grid makes the stage area its parent, and a new child lies on
        // top of its siblings, which is why the order is restored next.
        m_stageLayout->addWidget(m_doneCardHolder, 0, 0, Qt::AlignRight | Qt::AlignBottom);
        stackOverlays();
    }
    // Needed with and without a card, since the drop hint hides while one is up.
    updateOverlays();
}

// Called from the card's own actions. Clearing lastClip brings the recorder's subscription to
// showDoneCard with no clip, and that removes the card.
void StageView::dismissDoneCard() {
    ProjectExporter& exporter = m_services.stage.exporter();
    using Kind = ProjectExporter::State::Kind;
    const Kind kind = exporter.state().kind;
    // A running export goes on; only a finished or failed one is put back to idle.
    if (kind != Kind::exporting && kind != Kind::compressing)
        exporter.setState(ProjectExporter::State::idle());
    m_services.stage.recorder().lastClip = std::nullopt;
}

// A window-modal alert would hold the phone, Pause, Flag and the menus while the recording
// runs on: the warning shows over the stage, lets clicks through and goes by itself.
void StageView::showRecordingWarning(const std::optional<RecordingFailure>& warning) {
    m_recordingWarningEnd.cancel();
    if (!warning) {
        m_recordingWarning->hide();
        return;
    }
    m_recordingWarning->setMessage(QStringLiteral("Recording Continues: ") + QString::fromStdString(warning->message));
    m_recordingWarning->show();
    m_recordingWarning->raise();
    StageRecorder& recorder = m_services.stage.recorder();
    // The delayed call clears the warning in the recorder instead of hiding the notice; the
    // subscription then calls this method with no value, which hides it. The warning may have been
    // cleared earlier, hence the test.
    m_recordingWarningEnd = m_services.executor.postAfter(recordingWarningDuration, [&recorder] {
        if (recorder.warning.get())
            recorder.warning.set(std::nullopt);
    });
}

// The callback given to the alert clears the failure in the recorder. That change arrives here as
// an empty value and stops at the first test, so it opens no second alert.
void StageView::showRecordingFailure(const std::optional<RecordingFailure>& failure) {
    if (!failure)
        return;
    StageRecorder& recorder = m_services.stage.recorder();
    openPlainAlert(this, "Recording Failed", failure->message, [&recorder] {
        if (recorder.failure.get())
            recorder.failure.set(std::nullopt);
    });
}

}  // namespace mirovan
