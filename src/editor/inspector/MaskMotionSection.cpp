#include "editor/inspector/MaskMotionSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

#include "editor/inspector/InspectorTexts.h"
#include "editor/inspector/MaskCheckRow.h"
#include "editor/inspector/MaskMotionModeRow.h"
#include "editor/inspector/SmartMaskDownloadCard.h"
#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/model/MaskUpdate.h"
#include "model/mask/MaskTrack.h"
#include "ui/InspectorStyle.h"

namespace mirovan {
namespace {

constexpr MaskMotionMode kModes[] = {MaskMotionMode::stay, MaskMotionMode::content, MaskMotionMode::shape,
                                     MaskMotionMode::text};

const char* followHint(MaskMotionMode mode) {
    switch (mode) {
    case MaskMotionMode::stay: return "Drag the frame in the preview to place it.";
    case MaskMotionMode::content: return "Takes a few seconds.";
    case MaskMotionMode::shape: return "Uses on-device AI. About 1\u20132 min per 10 s of video.";
    case MaskMotionMode::text: return "Reads text on this computer and searches the whole recording.";
    }
    return "";
}

// The derived state of one mask, worked out afresh on every refresh.
struct MotionState {
    bool installed = false;
    bool anyFollowing = false;
    bool isFollowed = false;
    bool unavailable = false;  // models missing, failed to load, or a download or check runs
    bool isStill = false;
    bool showsCard = false;
    bool showsUpdate = false;
    bool playheadInMask = false;
    bool appleSilicon = true;
};

QWidget* row(QWidget* parent, const std::vector<QWidget*>& widgets) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        if (widget)
            layout->addWidget(widget);
        else
            layout->addStretch(1);
    }
    return box;
}

QPushButton* actionButton(const char* title, QWidget* parent, bool enabled, const char* help = nullptr) {
    auto* button = new QPushButton(QString::fromUtf8(title), parent);
    button->setEnabled(enabled);
    if (help)
        button->setToolTip(QString::fromUtf8(help));
    return button;
}

QWidget* summaryLine(MaskMotionMode mode, const std::string& title, const std::string& subtitle, QWidget* trailing,
                     QWidget* parent) {
    auto* words = new QWidget(parent);
    auto* column = new QVBoxLayout(words);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* heading = plainLabel(title, words);
    heading->setWordWrap(false);
    QLabel* detail = secondaryLabel(subtitle, words);
    detail->setFont(captionFont());
    column->addWidget(heading);
    column->addWidget(detail);
    return row(parent, {new MaskMotionTile(mode, parent), words, nullptr, trailing});
}

// Where a content follow lost what the mask hides, on the edited timeline: guesses that
// run to an end of the path, where the follow held the mask in place, so the user knows
// where to check. Empty when the follow saw its content to both ends.
std::string unsureText(const MaskRegion& mask, const EditTimeline& cut) {
    const auto clock = [&](double t) { return formatClock(cut.clampedOutputTime(t)); };
    std::string places;
    for (const MaskTrack::UnsureSpan& span : MaskTrack::unsureSpans(mask)) {
        std::string place;
        if (!span.seenAgain)
            place = "from " + clock(span.from) + " on";
        else if (span.startsTrack)
            place = "before " + clock(*span.seenAgain);
        else
            continue;  // seen again after it: the check row lists it
        places += (places.empty() ? "" : " and ") + place;
    }
    if (places.empty())
        return {};
    return "Following stopped early: unsure " + places + ". The mask stays where it last saw the content.";
}

}  // namespace

MaskMotionSection::MaskMotionSection(EditorModel& editor, const Uuid& mask, QWidget* parent)
    : InspectorPart(parent), m_editor(editor), m_mask(mask) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_section = new InspectorSection("Motion", this);
    layout->addWidget(m_section);
    for (const MaskRegion& shown : editor.edits().masks)
        if (shown.id == mask && !shown.shapeFile && shown.shapePrompt)
            m_choice = MaskMotionMode::shape;  // picked, and its follow has not run yet
    editor.masks().checkForSmartMaskUpdate();
    // The remaining time grows while the progress stands still.
    auto* ticker = new QTimer(this);
    ticker->setInterval(1000);
    connect(ticker, &QTimer::timeout, this, [this] { showProgress(); });
    ticker->start();
}

void MaskMotionSection::choose(MaskMotionMode mode) {
    m_choice = mode;
    if (mode == MaskMotionMode::shape && m_editor.following().smartMaskOffer().get() == m_mask)
        m_editor.following().setSmartMaskOffer(std::nullopt);
    m_signature.clear();
    refreshSoon();
}

void MaskMotionSection::refreshSoon() {
    // The row or button that asked is still handling its event, and a rebuild deletes it:
    // the section is laid out afresh once that event has returned.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshPending = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void MaskMotionSection::startFollowing() {
    if (m_choice == MaskMotionMode::stay || m_editor.following().maskTracking().get())
        return;
    if (m_choice == MaskMotionMode::shape && !modelsInstalled())
        return;
    const MaskAnalysis* analysis = m_editor.services().maskAnalysis.get();
    if (!analysis || !analysis->follows(m_choice)) {
        showUnavailable();
        return;
    }
    const auto& masks = m_editor.edits().masks;
    const auto mask = std::find_if(masks.begin(), masks.end(), [&](const MaskRegion& m) { return m.id == m_mask; });
    if (mask == masks.end())
        return;
    switch (m_choice) {
    case MaskMotionMode::content: m_editor.following().followContent(m_mask); break;
    case MaskMotionMode::shape:
        if (m_editor.following().smartMaskOffer().get() == m_mask)
            m_editor.following().setSmartMaskOffer(std::nullopt);
        m_editor.following().followShape(m_mask, false, std::nullopt);
        break;
    case MaskMotionMode::text:
        if (mask->textTarget)
            m_editor.following().followText(m_mask);
        else
            m_editor.following().findTextToFollow(m_mask);
        break;
    case MaskMotionMode::stay: break;
    }
}

bool MaskMotionSection::modelsInstalled() const {
    const SmartMaskSetup* setup = m_editor.services().smartMaskSetup.get();
    return setup && setup->isInstalled().get();
}

void MaskMotionSection::showUnavailable() {
    m_unavailable = true;
    m_signature.clear();
    refreshSoon();
}

std::string MaskMotionSection::signature(const MaskRegion& mask) const {
    const SmartMaskSetup* setup = m_editor.services().smartMaskSetup.get();
    // What the sections show, and nothing that changes while a pointer may be on one of
    // its buttons: a rebuild between a press and its release would lose the click.
    const double source = m_editor.timeline().sourceTime(m_editor.playhead().get());
    std::string s = std::to_string(int(m_choice)) + (mask.start <= source && source <= mask.end ? "|in" : "|out");
    s += "|" + std::to_string(m_editor.editsRevision().get());
    if (const auto& tracking = m_editor.following().maskTracking().get())
        s += "|t" + tracking->id.text() + std::to_string(int(tracking->mode));
    s += m_unavailable ? "|u" : "|-";
    for (const MaskFollowRequest& request : m_editor.following().maskFollowQueue().get())
        s += "|q" + request.id.text() + std::to_string(int(request.mode));
    for (const auto* named : {&m_editor.following().maskFollowFailed(), &m_editor.following().maskTextMissing(),
                              &m_editor.following().smartMaskOffer()})
        s += "|" + (named->get() ? named->get()->text() : std::string("-"));
    if (setup) {
        const auto& phase = setup->phase().get();
        s += "|s" + std::to_string(int(phase.kind)) + std::to_string(phase.received) + std::to_string(phase.total) +
             std::to_string(setup->isInstalled().get()) + std::to_string(setup->isPreparing().get()) +
             std::to_string(setup->loadFailed().get()) + std::to_string(setup->update().get().has_value());
    }
    s += "|" + std::to_string(mask.track.size());
    return s;
}

void MaskMotionSection::refresh() {
    const auto& masks = m_editor.edits().masks;
    const auto mask = std::find_if(masks.begin(), masks.end(), [&](const MaskRegion& m) { return m.id == m_mask; });
    if (mask == masks.end())
        return;
    const std::string now = signature(*mask);
    if (now != m_signature) {
        m_signature = now;
        rebuild(*mask);
    }
    for (InspectorPart* part : m_parts)
        part->refresh();
    showProgress();
}

void MaskMotionSection::showProgress() {
    const auto& tracking = m_editor.following().maskTracking().get();
    if (!m_progress || !tracking || tracking->id != m_mask)
        return;
    m_progress->setValue(int(std::lround(std::clamp(tracking->progress, 0.0, 1.0) * 1000)));
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() - tracking->started;
    m_estimate->setText(QString::fromStdString(remainingTimeText(tracking->progress, elapsed)));
}

void MaskMotionSection::rebuild(const MaskRegion& mask) {
    delete m_status;
    delete m_footer;
    m_parts.clear();
    m_progress = nullptr;
    m_estimate = nullptr;
    m_status = new QWidget(m_section);
    m_footer = new QWidget(m_section);
    auto* status = new QVBoxLayout(m_status);
    status->setContentsMargins(0, 0, 0, 0);
    auto* footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(8);
    m_section->addRow(m_status);
    m_section->footerArea()->addWidget(m_footer);

    SmartMaskSetup* setup = m_editor.services().smartMaskSetup.get();
    MotionState st;
    st.installed = setup && setup->isInstalled().get();
    const auto& tracking = m_editor.following().maskTracking().get();
    st.anyFollowing = tracking.has_value();
    st.isFollowed = tracking && tracking->id == mask.id;
    const auto phase = setup ? setup->phase().get().kind : SmartMaskSetupPhase::Kind::idle;
    const bool loadFailed = setup && setup->loadFailed().get();
    st.unavailable = !st.installed || loadFailed || phase != SmartMaskSetupPhase::Kind::idle;
    const bool hasTrack = !mask.track.empty();
    const auto& queue = m_editor.following().maskFollowQueue().get();
    const auto waiting =
        std::find_if(queue.begin(), queue.end(), [&](const MaskFollowRequest& r) { return r.id == mask.id; });
    st.isStill = !st.isFollowed && waiting == queue.end() && !mask.textTarget && !mask.shapeFile && !hasTrack;
    const bool offered = m_editor.following().smartMaskOffer().get() == mask.id;
    const bool busy = phase == SmartMaskSetupPhase::Kind::downloading || phase == SmartMaskSetupPhase::Kind::checking;
    st.showsCard = setup && !offered && !(st.isStill && m_choice == MaskMotionMode::shape && st.unavailable) &&
                   (busy || (st.unavailable && mask.shapeFile && !st.isFollowed));
    st.showsUpdate = setup && setup->update().get() && !st.unavailable && !offered &&
                     (mask.shapeFile || (st.isStill && m_choice == MaskMotionMode::shape));
    const EditTimeline cut = m_editor.timeline();
    const double source = cut.sourceTime(m_editor.playhead().get());
    st.playheadInMask = mask.start <= source && source <= mask.end;
    const std::string range = spanText(cut.clampedOutputTime(mask.start), cut.clampedOutputTime(mask.end));
    const std::int64_t expected = setup ? setup->expectedBytes() : SmartMaskSetup::kDefaultDownloadBytes;
    const Uuid id = mask.id;

    // Status area.
    if (st.isFollowed) {
        const MaskMotionMode mode = tracking->mode;
        std::string title = "Following content\u2026", subtitle = "Matching the frame as the screen moves";
        if (mode == MaskMotionMode::shape) {
            if (setup && setup->isPreparing().get())
                title = "Preparing smart masks\u2026",
                subtitle = "Setting up the models on this computer. The first time takes a little longer.";
            else if (mask.shapePrompt && mask.shapePrompt->box)
                title = "Following area\u2026", subtitle = "Finding how the area moves and resizes";
            else
                title = "Following shape\u2026", subtitle = "Finding the outline on each frame";
        } else if (mode == MaskMotionMode::text) {
            title = "Finding the text\u2026", subtitle = "Reading every frame of the recording";
        }
        status->addWidget(summaryLine(mode, title, subtitle, nullptr, m_status));
        m_progress = new QProgressBar(m_status);
        m_progress->setRange(0, 1000);
        m_progress->setTextVisible(false);
        status->addWidget(m_progress);
        m_estimate = secondaryLabel(std::string(), m_status);
        m_estimate->setFont(captionFont());
        auto* cancel = actionButton("Cancel", m_status, true);
        connect(cancel, &QPushButton::clicked, this, [this] { m_editor.following().cancelMaskTracking(); });
        status->addWidget(row(m_status, {m_estimate, nullptr, cancel}));
    } else if (waiting != queue.end()) {
        auto* cancel = actionButton("Cancel", m_status, true);
        connect(cancel, &QPushButton::clicked, this, [this, id] { m_editor.following().removeMaskFollowRequest(id); });
        status->addWidget(summaryLine(waiting->mode, "Waiting to follow\u2026",
                                      "Starts once the mask being followed now is done", cancel, m_status));
    } else if (mask.textTarget || (!mask.shapeFile && hasTrack)) {
        const bool text = mask.textTarget.has_value();
        status->addWidget(text ? summaryLine(MaskMotionMode::text, "Following \u201C" + *mask.textTarget + "\u201D",
                                             "Hidden wherever it appears", nullptr, m_status)
                               : summaryLine(MaskMotionMode::content, "Following content",
                                             range + " \u00B7 moves with the scroll", nullptr, m_status));
        if (hasTrack) {
            auto* check = new MaskCheckRow(m_editor, id, m_status);
            m_parts.push_back(check);
            status->addWidget(check);
            if (const std::string unsure = unsureText(mask, cut); !text && !unsure.empty())
                status->addWidget(warningLabel(unsure, m_status));
        } else {
            status->addWidget(
                warningLabel("Couldn't find this text on other frames, so the mask stays in place.", m_status));
        }
    } else if (!mask.shapeFile) {
        for (MaskMotionMode mode : kModes) {
            const std::optional<std::string> note =
                mode == MaskMotionMode::shape && !st.installed ? std::optional(downloadNote(expected)) : std::nullopt;
            status->addWidget(
                new MaskMotionModeRow(mode, mode == m_choice, note, [this, mode] { choose(mode); }, m_status));
        }
        if (m_editor.following().maskTextMissing().get() == id && m_choice == MaskMotionMode::text)
            status->addWidget(
                warningLabel("No text found in the frame. Put the frame over the text and try again.", m_status));
    } else {
        const bool area = mask.shapePrompt && mask.shapePrompt->box;
        auto* edit = actionButton("Edit Selection\u2026", m_status, !st.anyFollowing && st.installed,
                                  "Pick the object again on this frame");
        connect(edit, &QPushButton::clicked, this, [this, id] { m_editor.picking().editMaskSelection(id); });
        status->addWidget(summaryLine(MaskMotionMode::shape, area ? "Following area" : "Following shape",
                                      range + (area ? " \u00B7 grows and shrinks with it" : " \u00B7 exact outline"),
                                      edit, m_status));
    }

    // Setup area.
    if (st.showsCard) {
        std::function<void()> retry;
        if (mask.shapeFile)
            retry = [this, id] { m_editor.following().followShape(id, false, std::nullopt); };
        auto* card = new SmartMaskDownloadCard(*setup, std::nullopt, retry, {}, m_footer);
        m_parts.push_back(card);
        footer->addWidget(card);
    } else if (st.showsUpdate) {
        auto* note = new SmartMaskUpdateNote(*setup, m_footer);
        m_parts.push_back(note);
        footer->addWidget(note);
    }
    if (m_editor.following().maskFollowFailed().get() == id && !st.isFollowed)
        footer->addWidget(warningLabel("Following stopped with an error. Try again.", m_footer));
    if (m_unavailable && !st.isFollowed)
        footer->addWidget(warningLabel("Following isn't available on this computer yet.", m_footer));

    // Action area.
    auto secondary = [&](const char* text) {
        QLabel* label = secondaryLabel(text, m_footer);
        footer->addWidget(label);
    };
    auto slowerNote = [&] {
        if (!st.appleSilicon)
            secondary("Slower on Intel Macs");
    };
    const bool guessed = !MaskTrack::guessStarts(mask).empty();
    if (st.isFollowed) {
        secondary("You can keep editing. The glow in the preview shows what's being followed.");
    } else if (mask.textTarget) {
        secondary(guessed ? "Check lists moments where the mask was guessed. Jump to one with \u2039 \u203A, then drag "
                            "the frame in the preview onto the text. Nearby frames follow. Hold Shift or Alt to move the "
                            "whole path."
                          : "To adjust a moment, drag the frame in the preview. Hold Shift or Alt to move the whole path.");
        auto* again = actionButton("Follow Again", m_footer, !st.anyFollowing);
        connect(again, &QPushButton::clicked, this, [this, id] { m_editor.following().followText(id); });
        footer->addWidget(row(m_footer, {nullptr, again, nullptr}));
    } else if (mask.shapeFile) {
        slowerNote();
        const auto frames = m_editor.shapeFrames(mask);
        if (!frames)
            footer->addWidget(warningLabel(
                st.installed
                    ? "Tracking data is missing, so the mask covers the box where the object was picked. If the "
                      "object moves, check that it stays hidden. Follow Again to fix it."
                    : "Tracking data is missing, so the mask covers the box where the object was picked. If the "
                      "object moves, check that it stays hidden. Download smart masks, then Follow Again to fix it.",
                m_footer));
        else if (frames->times.empty() || frames->times.front() - mask.start > 0.25 ||
                 mask.end - frames->times.back() > 0.25)
            footer->addWidget(
                warningLabel("The mask is longer than its followed path. Follow Again to cover the new part.", m_footer));
        secondary(mask.shapeFixes.empty() ? "Wrong on some frame? Move the playhead there and Fix This Frame."
                                          : fixesText(int(mask.shapeFixes.size())).c_str());
        auto* fix = actionButton("Fix This Frame", m_footer, !st.anyFollowing && st.playheadInMask && st.installed,
                                 "Correct what the mask covers at the playhead");
        connect(fix, &QPushButton::clicked, this, [this, id] { m_editor.picking().fixMaskFrame(id); });
        std::vector<QWidget*> fixes{nullptr, fix};
        if (!mask.shapeFixes.empty()) {
            auto* clear = actionButton("Clear Fixes", m_footer, !st.anyFollowing && st.installed);
            connect(clear, &QPushButton::clicked, this,
                    [this, id] { m_editor.following().followShape(id, true, std::vector<SmartMaskPrompt>{}); });
            fixes.push_back(clear);
        }
        fixes.push_back(nullptr);
        footer->addWidget(row(m_footer, fixes));
        auto* again = actionButton("Follow Again", m_footer, !st.anyFollowing && st.installed);
        connect(again, &QPushButton::clicked, this,
                [this, id] { m_editor.following().followShape(id, false, std::nullopt); });
        auto* stop = actionButton("Stop Following", m_footer, true, "Drop the outline and keep a plain frame that stays put");
        connect(stop, &QPushButton::clicked, this, [this, id] {
            m_editor.edit(std::nullopt, [&](ProjectEdits& e) {
                updateMask(e, id, [](MaskRegion& m) {
                    m.shapeFile.reset();
                    m.shapePrompt.reset();
                    m.shapeFixes.clear();
                });
            });
        });
        footer->addWidget(row(m_footer, {nullptr, again, stop, nullptr}));
    } else if (hasTrack) {
        if (MaskTrack::outgrowsTrack(mask))
            footer->addWidget(
                warningLabel("The mask is longer than its followed path. Follow Again to cover the new part.", m_footer));
        else if (guessed)
            secondary("Check lists moments where the mask was guessed. Jump to one with \u2039 \u203A, then drag the "
                      "frame in the preview onto what it should hide. Nearby frames follow. Hold Shift or Alt to move the "
                      "whole path.");
        auto* again = actionButton("Follow Again", m_footer, !st.anyFollowing);
        connect(again, &QPushButton::clicked, this, [this, id] { m_editor.following().followContent(id); });
        auto* stop = actionButton("Stop Following", m_footer, true);
        connect(stop, &QPushButton::clicked, this, [this, id] {
            const double at = m_editor.timeline().sourceTime(m_editor.playhead().get());
            m_editor.edit(std::nullopt, [&](ProjectEdits& e) {
                updateMask(e, id, [at](MaskRegion& m) {
                    m.rect = MaskTrack::rectAt(m, at);
                    m.track = MaskKeys();
                });
            });
        });
        footer->addWidget(row(m_footer, {nullptr, again, stop, nullptr}));
    } else if (st.isStill && m_choice == MaskMotionMode::shape && st.unavailable && setup) {
        auto* card = new SmartMaskDownloadCard(
            *setup, SmartMaskDownloadCard::Ready{"Follow Shape", [this] { startFollowing(); }}, {}, {}, m_footer);
        m_parts.push_back(card);
        footer->addWidget(card);
        slowerNote();
    } else {
        QLabel* hint = secondaryLabel(followHint(m_choice), m_footer);
        std::vector<QWidget*> line{hint, nullptr};
        if (m_choice != MaskMotionMode::stay) {
            auto* follow = actionButton(MaskMotionTexts::of(m_choice).title, m_footer, !st.anyFollowing);
            setProminent(follow);
            connect(follow, &QPushButton::clicked, this, [this] { startFollowing(); });
            line.push_back(follow);
        }
        footer->addWidget(row(m_footer, line));
        if (m_choice == MaskMotionMode::shape)
            slowerNote();
    }
    keepFocusOffClicks(this);
}

}  // namespace mirovan
