#include "editor/window/EditorWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

#include "editor/model/EditorModel.h"
#include "editor/model/ProjectFramePipeline.h"
#include "editor/model/QtAudioOutput.h"
#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/TimelineMedia.h"
#include "editor/window/EditorCommands.h"
#include "media/project/OpenEditors.h"
#include "model/look/AppearanceSettings.h"
#include "platform/qt/StandardFolders.h"

namespace mirovan {

namespace {

EditorServices editorServices(const EditorWindow::Services& services, Executor& workers) {
    EditorServices editor(services.main);
    editor.webcamDeviceID = services.appearance.value().webcamDeviceID;
    editor.workers = &workers;
    editor.mixer = &ProjectAudioMixer::mix;
    editor.makeAudioOutput = [] { return std::make_unique<QtAudioOutput>(); };
    DeviceFrameService& frames = services.frames;
    editor.makePipeline = [&frames](const ProjectContent& content) {
        return std::make_unique<ProjectFramePipeline>(content, frames);
    };
    editor.displayLink = TimedDisplayLink::factory(services.main, [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->refreshRate() : 0.0;
    });
    // Until speech recognition and the smart-mask models run here, both say so.
    editor.transcriber = std::make_shared<UnavailableTranscriber>();
    static const auto smartMasks = std::make_shared<UnavailableSmartMaskSetup>();
    editor.smartMaskSetup = smartMasks;
    editor.makeTakeRecorder = services.makeTakeRecorder;
    editor.setClipboardText = [](const std::string& text) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    };
    return editor;
}

}  // namespace

EditorWindow::EditorWindow(Services services, std::filesystem::path project, QWidget* parent)
    : QWidget(parent), services(std::move(services)), project(std::move(project)) {
    if (!this->services.onExportFinished)
        throw std::invalid_argument("EditorWindow needs an export-finished handler");
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    try {
        m_model = EditorModel::open(ProjectBundle(this->project), editorServices(this->services, m_workers));
        this->services.openEditors.registerEditor(this->project, m_model);
        m_media = std::make_unique<TimelineMedia>(m_model->content(), m_workers, this->services.main);
        m_timeline = new EditorTimeline(*m_model, m_media.get(), this->services.settings, this);
        layout->addWidget(m_timeline, 1);
    } catch (const std::exception& error) {
        m_status->setText(QString::fromUtf8(error.what()));
    }
    m_commands = new EditorCommands(*bar, [this] { return m_model; });
}

EditorWindow::~EditorWindow() {
    // The timeline reads the model and the media, which go before the window's children.
    delete m_timeline;
    if (m_model)
        m_model->close(StandardFolders::applicationSupport() / "Recovered");
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (!m_model || m_model->close(StandardFolders::applicationSupport() / "Recovered").closed) {
        event->accept();
        return;
    }
    event->ignore();
    QMessageBox::warning(this, QStringLiteral("Can't Save"),
                         QString::fromStdString(m_model->saveError().get().value_or(std::string())));
}

}  // namespace mirovan
