#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirovan {

// Undo and redo stacks of whole document snapshots. A burst of changes under one key,
// each less than 0.6 s after the one before, is one undo step.
template <class Snapshot>
struct EditHistory {
    static constexpr std::size_t kLimit = 200;
    static constexpr double kCoalescingSeconds = 0.6;

    std::vector<Snapshot> undoStack;  // oldest first
    std::vector<Snapshot> redoStack;  // oldest first
    std::optional<std::string> lastKey;
    double lastTime = -std::numeric_limits<double>::infinity();

    // Records the document as it was before a change. `now` is seconds of a monotonic
    // clock, the same for every call.
    void record(Snapshot before, std::optional<std::string> key, double now) {
        bool continues = key && lastKey && *key == *lastKey && now - lastTime < kCoalescingSeconds;
        if (!continues) {
            if (undoStack.size() >= kLimit)
                undoStack.erase(undoStack.begin());
            undoStack.push_back(std::move(before));
        }
        lastKey = std::move(key);
        lastTime = now;
        redoStack.clear();
    }

    // The document to show instead of `current`, or nothing when there is nothing to undo.
    std::optional<Snapshot> undo(Snapshot current) {
        if (undoStack.empty())
            return std::nullopt;
        Snapshot previous = std::move(undoStack.back());
        undoStack.pop_back();
        redoStack.push_back(std::move(current));
        lastKey.reset();
        return previous;
    }

    std::optional<Snapshot> redo(Snapshot current) {
        if (redoStack.empty())
            return std::nullopt;
        Snapshot next = std::move(redoStack.back());
        redoStack.pop_back();
        undoStack.push_back(std::move(current));
        lastKey.reset();
        return next;
    }

    bool canUndo() const { return !undoStack.empty(); }
    bool canRedo() const { return !redoStack.empty(); }

    friend bool operator==(const EditHistory&, const EditHistory&) = default;
};

}  // namespace mirovan
