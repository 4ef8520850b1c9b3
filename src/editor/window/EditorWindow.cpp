/*
 * Assembles one editor window around a project. The constructor turns the window's services into
 * the model's, opens the model, and then either builds the media and the view on top of it or puts
 * a failure notice in their place. A null model is how the later code recognises a failed opening.
 * The view works through references and raw pointers to the model, the exporter and the media, so
 * those have to be alive for as long as it is. Closing saves through the model and can be refused;
 * destruction cannot.
 */
#include "editor/window/EditorWindow.h"

#include "analysis/speech/SpeechTranscriber.h"
#include "analysis/taps/TapEffects.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <stdexcept>

#include "services/AnalyticsService.h"
#include "services/WallpaperProvider.h"
#include "editor/model/EditorModel.h"
#include "editor/model/ProjectFramePipeline.h"
#include "editor/model/QtAudioOutput.h"
#include "editor/timeline/TimelineMedia.h"
#include "editor/window/EditorCommands.h"
#include "editor/window/EditorView.h"
#include "media/project/OpenEditors.h"
#include "model/look/AppearanceSettings.h"
#include "platform/qt/StandardFolders.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

namespace {

// The worker pool and the picture source are handed on by address and captured by reference, so
// both must outlive the model and whatever these functions make. In the window they are members
// declared before the model, and so are destroyed after it.
EditorServices editorServices(const EditorWindow::Services& services, Executor& workers,
                              BackgroundPictureSource& backdrop) {
    EditorServices editor(services.main);
    editor.webcamDeviceID = services.appearance.value().webcamDeviceID;
    editor.workers = &workers;
    editor.backgroundPictures = &backdrop;
    editor.mixer = &ProjectAudioMixer::mix;
    editor.makeAudioOutput = [] { return std::make_unique<QtAudioOutput>(); };
    // Bound to a local reference so that the lambda below refers to the frame service itself and
    // not to the services parameter.
    DeviceFrameService& frames = services.frames;
    editor.makePipeline = services.makePipeline
                              ? services.makePipeline
                              : [&frames, &backdrop](const ProjectContent& content) -> std::unique_ptr<FramePipeline> {
                                    return std::make_unique<ProjectFramePipeline>(content, frames, backdrop);
                                };
    // The refresh rate is passed as a function, not as a number read here; without a screen it
    // gives 0.
    editor.displayLink = TimedDisplayLink::factory(services.main, [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->refreshRate() : 0.0;
    });
    editor.transcriber = std::make_shared<SpeechTranscriber>(workers);
    editor.grabEventFrames = [&workers](const std::vector<TouchGesture>& gestures, const ProjectContent& content) {
        return classifyTapEffectsOn(workers, gestures, content);
    };
    editor.smartMaskSetup = services.smartMaskSetup;
    // Calling an empty std::function throws, so the field keeps its default when no factory was
    // given.
    if (services.makeMaskAnalysis)
        editor.maskAnalysis = services.makeMaskAnalysis();
    editor.makeTakeRecorder = services.makeTakeRecorder;
    editor.setClipboardText = [](const std::string& text) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    };
    return editor;
}

// "Can't Open Project" with the reason, in the middle of the window.
QWidget* failureNotice(const QString& reason, QWidget* parent) {
    auto* notice = new QWidget(parent);
    auto* column = new QVBoxLayout(notice);
    // This stretch and its twin after the last label share the spare height, which keeps the
    // notice centred.
    column->addStretch();
    auto* icon = new QLabel(notice);
    icon->setPixmap(symbolPixmap("exclamationmark.triangle.fill", 48, notice->palette().color(QPalette::PlaceholderText)));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Can't Open Project"), notice);
    QFont font = title->font();
    font.setBold(true);
    // Scaled from the label's own font, so 10 points become 14.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* description = new QLabel(reason, notice);
    description->setObjectName(QStringLiteral("failure-description"));
    // The reason is an exception's text and may hold characters such as "<"; with automatic
    // detection Qt could take it for markup.
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    column->addWidget(description);
    column->addStretch();
    return notice;
}

}  // namespace

// The parameters share their names with the members and have been moved from by the time the body
// runs, so the body must reach the members through this->. The wallpaper lambda does so too, and
// relies on services being declared, and so initialised, before the picture source.
EditorWindow::EditorWindow(Services services, std::filesystem::path project, QWidget* parent)
    : QWidget(parent, Qt::Window), services(std::move(services)), project(std::move(project)),
      m_backgroundPictures([&wallpaper = this->services.wallpaper] { return wallpaper.picture(); }) {
    // Checked before any widget is built, since the exporter below takes this handler.
    if (!this->services.onExportFinished)
        throw std::invalid_argument("EditorWindow needs an export-finished handler");
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    // Every export of this window counts towards the first-export event.
    m_exporter = std::make_unique<ProjectExporter>(this->services.exporting, this->services.onExportFinished);
    // When opening throws, m_model stays null, and the window still finishes construction with the
    // notice and a menu bar.
    try {
        m_model = EditorModel::open(ProjectBundle(this->project), editorServices(this->services, m_workers, m_backgroundPictures));
    } catch (const std::exception& error) {
        m_failure = failureNotice(QString::fromUtf8(error.what()), this);
        layout->addWidget(m_failure);
        // There is no model to take a title from, so the file name without its extension serves:
        // "Demo.x" gives "Demo".
        setWindowTitle(QString::fromStdString(this->project.stem().string()));
    }
    if (m_model) {
        // Made before the view, which receives a plain pointer to it.
        m_media = std::make_unique<TimelineMedia>(m_model->content(), m_workers, this->services.main);
        // The export functions capture the window and read the model when called, so an export
        // takes the bundle and edits as they are at that moment.
        m_view = new EditorView(EditorView::Services{
                                    *m_model,
                                    *m_exporter,
                                    this->services.exporting.main,
                                    this->services.exporting.background,
                                    m_media.get(),
                                    this->services.settings,
                                    [this] { return defaultExport(); },
                                    [this](const ExportSettings& settings) { rememberExport(settings); },
                                    [this](const ExportSettings& settings) {
                                        m_exporter->exportProject(m_model->bundle(), m_model->edits(), settings,
                                                                  this->services.frames, m_backgroundPictures);
                                    },
                                    &this->services.wallpaper,
                                },
                                this);
        layout->addWidget(m_view);
        setWindowTitle(m_view->windowTitleText());
        // Reached only after the model and view exist, so a project that failed to open is not
        // registered.
        this->services.openEditors.registerEditor(m_model->bundle().url(), m_model);
        this->services.analytics.capture("editor_opened");
    }
    // The commands get a function that looks the model up, which returns null after a failed
    // opening.
    m_commands = new EditorCommands(*bar, [this] { return m_model; });
}

// Deleting the view also takes it off the window's child list, so QWidget's destructor does not
// delete it again. After a failed opening the pointer is null and the delete does nothing.
EditorWindow::~EditorWindow() {
    // The view reads the model and the media, which go before the window's children.
    delete m_view;
    // Covers a window destroyed without a close event. The result is ignored because destruction
    // can no longer be stopped. After an accepted close event this is a second call, as m_model is
    // not reset there.
    if (m_model)
        m_model->close(StandardFolders::applicationSupport() / "Recovered");
}

ExportSettings EditorWindow::defaultExport() const {
    const Appearance& look = services.appearance.value();
    // The values are matched by position, so this order must follow the order of the fields in
    // ExportSettings.
    return {look.exportFrameRate, look.exportResolution, look.exportFormat};
}

void EditorWindow::rememberExport(const ExportSettings& settings) {
    // All three fields change within a single update. The lambda holds the settings by reference,
    // so it must run before this method returns.
    services.appearance.update([&settings](Appearance& look) {
        look.exportFrameRate = settings.frameRate;
        look.exportResolution = settings.resolution;
        look.exportFormat = settings.format;
    });
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    // A field still being typed in commits when it loses the keyboard.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    // Without a model there is nothing to save and the window closes at once. Otherwise the focus
    // must already be cleared, so that the last typed value is part of what is saved. The exporter
    // is shut down only after the close has succeeded; a refused close leaves a running export
    // alone.
    if (!m_model || m_model->close(StandardFolders::applicationSupport() / "Recovered").closed) {
        // The window's export goes with it, and its unfinished file too.
        m_exporter->shutDown();
        event->accept();
        return;
    }
    event->ignore();
}

}  // namespace mirovan
