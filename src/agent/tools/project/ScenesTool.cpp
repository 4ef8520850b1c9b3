/*
 * Shows a recording as a page of numbered actions, each with a line of text and a picture of the
 * screen just before the touch. projectScenes picks the page, computes one time per action, has a
 * worker grab all frames at once, then builds the answer in action order. The last page adds the
 * final screen; earlier pages name the from_action to go on with. The renderer serves only to map
 * touch points into the video.
 */
#include "agent/tools/project/ScenesTool.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QBuffer>
#include <QPainter>

#include "agent/server/ToolArguments.h"
#include "agent/tools/project/RecordingActions.h"
#include "agent/tools/project/ToolGeometry.h"
#include "media/project/ProjectFrameGrabber.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

constexpr std::size_t kPageSize = 10;
constexpr double kFrameLead = 0.12;
constexpr double kFinalDelay = 1.0;
constexpr double kEndMargin = 0.05;

// Rounded, not truncated: a point sent at a whole pixel comes back from the placement's
// arithmetic a hair to either side of it.
std::string devicePoint(Point p, Size screen) {
    // p is a fraction of the screen: 0.5 of a width of 1170 prints 585.
    return std::to_string(std::llround(p.x * screen.width)) + "," + std::to_string(std::llround(p.y * screen.height));
}

std::optional<std::string> jpegBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 80))
        return std::nullopt;
    return bytes.toStdString();
}

void appendText(MCPToolResult& result, std::string text) {
    // Builds a one-item result through the factory and takes that item, so the shape of a content
    // entry stays known to MCPToolResult alone.
    result.content.push_back(MCPToolResult::text(std::move(text)).content.front());
}

void appendImage(MCPToolResult& result, const QImage& image) {
    // An image that cannot be encoded is left out; the text around it still goes out.
    if (auto bytes = jpegBytes(image))
        result.content.push_back(MCPToolResult::image(*bytes, "image/jpeg").content.front());
}

}  // namespace

std::string actionText(const TouchGesture& gesture, Point from, Point to, Size screen) {
    // Distance is tested before duration, so a slow drag held for a second is a swipe, not a long
    // press.
    if (gesture.reach > 0.03)
        return "swipe from " + devicePoint(from, screen) + " to " + devicePoint(to, screen);
    if (gesture.end - gesture.start >= 0.5)
        return "long press at " + devicePoint(from, screen);
    return "tap at " + devicePoint(from, screen);
}

QImage markTouch(const QImage& image, Point point) {
    // Draws on a converted copy, so the grabbed frame stays unmarked. If the conversion fails, the
    // picture is returned without a ring.
    QImage marked = image.convertToFormat(QImage::Format_RGB32);
    if (marked.isNull())
        return image;
    const double w = marked.width();
    const double h = marked.height();
    const double radius = 0.045 * w;
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgbF(1, 0.1f, 0.1f, 1));
    pen.setWidthF(std::max(2.0, 0.008 * w));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(point.x * w - radius, point.y * h - radius, 2 * radius, 2 * radius));
    return marked;
}

Task<MCPToolResult> projectScenes(std::shared_ptr<ProjectAccess> access, JSONValue arguments) {
    const auto bundle = access->resolveProject(arguments);
    if (!bundle)
        co_return MCPToolResult::error(access->noProjectText(arguments));
    std::optional<ProjectContent> content;
    std::optional<ProjectEdits> edits;
    std::string failure;
    try {
        content = ProjectAccess::loadContent(*bundle);
        edits = access->currentEdits(*bundle);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // edits is assigned last, so testing it also covers a failure to load content.
    if (!edits)
        co_return MCPToolResult::error("Could not read the project: " + failure);
    const auto renderer = access->makeRenderer(*content, *edits);
    if (!renderer)
        co_return MCPToolResult::error(std::string(kNoLayoutText));

    const std::vector<TouchGesture> actions = recordingActions(content->log);
    const std::size_t n = actions.size();
    const int64_t from = integerArgument(arguments, "from_action").value_or(1);
    // Clamps the request into the list and makes it zero-based: of 25 actions, 40 starts at index
    // 24 and -3 at index 0. With no actions it stays 0, so the subtraction below cannot wrap.
    const std::size_t first =
        n < 2 ? 0 : static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(n), std::max<int64_t>(1, from))) - 1;
    // Comes to the smaller of what remains and kPageSize. Of 25 actions, starting at 1 shows ten
    // with more to follow; starting at 21 shows five and is the last page.
    const std::size_t shown = n - first <= kPageSize - 1 ? n - first : kPageSize;
    const bool lastPage = first + shown == n;

    std::vector<double> times;
    // Looks slightly ahead of the touch, but not back into the one before: a start at 5.00 s after
    // an end at 4.95 s uses 4.95, not 4.88.
    for (std::size_t i = first; i < first + shown; ++i)
        times.push_back(std::max(actions[i].start - kFrameLead, i > 0 ? actions[i - 1].end : 0.0));
    const double duration = content->meta.duration;
    // One second lets the screen react to the last touch; the end margin keeps the time inside the
    // recording. Without actions this is at most 1.0 s.
    const double finalTime = std::min(duration - kEndMargin, (n ? actions.back().end : 0.0) + kFinalDelay);
    if (lastPage)
        times.push_back(finalTime);
    // Everything is captured by copy for the worker. Pages of up to five actions get larger
    // frames.
    auto grab = [times, segments = content->segments, target = *bundle, box = shown <= 5 ? 720.0 : 540.0] {
        return grabFrames(times, segments, target, box);
    };
    const std::map<double, GrabbedFrame> frames = co_await runBlocking(access->host().workers(), grab);
    auto frameAt = [&](double time) -> const QImage* {
        // Keys are compared as exact doubles, so look up with the very value put into times. A
        // time without a frame gives null and its picture is skipped.
        const auto found = frames.find(time);
        return found == frames.end() ? nullptr : &found->second.image;
    };

    const Size screen = content->meta.videoSize;
    MCPToolResult result;
    appendText(result, (shown ? "Actions " + std::to_string(first + 1) + "-" + std::to_string(first + shown) +
                                    " of " + std::to_string(n)
                              : std::string("No actions")) +
                           ". Each frame is the screen right before the action, the red ring marks where the finger "
                           "lands. Screen " +
                           std::to_string(static_cast<long long>(screen.width)) + "x" +
                           std::to_string(static_cast<long long>(screen.height)) +
                           " device pixels; frames are scaled down, so convert image coordinates to device pixels "
                           "for set_zooms.");
    const std::vector<double> flags = edits->visibleFlags(content->log.flags);
    if (!flags.empty()) {
        std::string marked = "Marked moments at ";
        for (std::size_t i = 0; i < flags.size(); ++i)
            marked += (i ? ", " : "") + formatFixed(flags[i], 1) + " s";
        appendText(result, marked + ": the presenter flagged these results as worth reading.");
    }
    for (std::size_t i = first; i < first + shown; ++i) {
        const TouchGesture& action = actions[i];
        // The same mapped point feeds both the text and the ring, so the coordinates and the
        // picture agree.
        const Point touch = videoRelativePoint(*renderer, action.from);
        appendText(result, "Action " + std::to_string(i + 1) + " at " + formatFixed(action.start, 1) + " s: " +
                               actionText(action, touch, videoRelativePoint(*renderer, action.to), screen) + ".");
        // times starts at the page's first action, hence the shifted index.
        if (const QImage* frame = frameAt(times[i - first]))
            appendImage(result, markTouch(*frame, touch));
    }
    if (lastPage) {
        appendText(result, "Final screen after the last action.");
        if (const QImage* frame = frameAt(finalTime))
            appendImage(result, *frame);
    } else {
        // Action numbers count from 1: after a first page of ten this asks for 11.
        appendText(result, "More actions follow. Call scenes with from_action " + std::to_string(first + shown + 1) +
                               " to see them.");
    }
    co_return result;
}

}  // namespace mirovan
