#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/model/EditorSelection.h"
#include "editor/model/EditorServices.h"
#include "media/project/ProjectBundle.h"
#include "media/project/ProjectContent.h"
#include "model/project/edit/EditTimeline.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/Signal.h"

namespace mirovan {

// A part of the editor as its timers and tasks hold it: lock() gives the part and keeps
// the editor alive while the result is held, or gives nothing once the editor is gone.
template <class Part>
class EditorPartRef {
public:
    EditorPartRef() = default;
    EditorPartRef(Part* part, std::weak_ptr<const void> editor) : m_part(part), m_editor(std::move(editor)) {}
    std::shared_ptr<Part> lock() const {
        std::shared_ptr<const void> editor = m_editor.lock();
        return editor ? std::shared_ptr<Part>(std::move(editor), m_part) : nullptr;
    }

private:
    Part* m_part = nullptr;
    std::weak_ptr<const void> m_editor;
};

// What the editor's parts see of the document core: the recording, the stored document
// and how a change of it is committed, the selection, the playhead, and where work runs.
// Main thread only; the editor model is the core and outlives its parts.
class EditorCore {
public:
    using Change = std::function<void(ProjectEdits&)>;
    using Key = std::optional<std::string>;

    virtual const ProjectBundle& bundle() const = 0;
    virtual const ProjectContent& content() const = 0;
    virtual const EditorServices& services() const = 0;
    // After a successful close nothing changes the document any more.
    virtual bool isClosed() const = 0;

    // The stored edit document, written only by applying edits.
    virtual const ProjectEdits& edits() const = 0;
    // Runs `change` on a copy of the document; an unchanged copy is dropped, else the old
    // document is recorded under `key` (same key within 0.6 s: one undo step) and the
    // copy applied.
    virtual void edit(const Key& key, const Change& change) = 0;
    // Records `before` and applies `after` unless they are equal: for callers that make
    // their own copy.
    virtual void commit(const Key& key, const ProjectEdits& after) = 0;
    // Changes every document of the history and the current one, recording nothing.
    virtual void rewriteHistory(const Change& change) = 0;

    virtual const Observed<std::optional<EditorSelection>>& selection() const = 0;
    virtual void setSelection(std::optional<EditorSelection> selection) = 0;
    virtual const Observed<double>& playhead() const = 0;
    virtual void setPlayhead(double time) = 0;

    // Steady seconds of the main executor's clock.
    virtual double now() const = 0;
    // The editor's lifetime, for work that outlives a call.
    virtual std::weak_ptr<const void> lifetime() const = 0;
    template <class Part>
    EditorPartRef<Part> weak(Part* part) const {
        return {part, lifetime()};
    }

    // Readings of the above.
    EditTimeline timeline() const { return EditTimeline{edits().slices}; }
    double outputDuration() const { return timeline().outputDuration(); }
    double recordingDuration() const { return content().meta.duration; }
    double playheadSourceTime() const { return timeline().sourceTime(playhead().get()); }
    // The recording time of the mask nearest the playhead.
    double maskTime(const MaskRegion& mask) const;
    std::optional<MaskRegion> storedMask(const Uuid& id) const;
    // Width ÷ height of the recording's picture; 1 when unknown.
    double videoAspect() const;
    bool smartMasksInstalled() const;
    // The smart-mask frames the mask names; none without a shape file, without the
    // analysis, or when they do not load.
    std::shared_ptr<const SmartMaskFrames> shapeFrames(const MaskRegion& mask) const;

protected:
    ~EditorCore() = default;
};

}  // namespace mirovan
