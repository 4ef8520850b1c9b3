#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QImage>
#include <fmt/format.h>

#include "media/project/ProjectBundle.h"
#include "model/project/recording/ProjectMeta.h"
#include "platform/core/Geometry.h"

namespace mirovan::test {

// A recording of one line of text whose place is known in every frame: the line is drawn
// by ffmpeg's drawtext at a position given piece by piece as p0 + v s + a s² (s the time
// since the piece began), so the true ink box of every frame can be computed and a mask
// scored against it. Other lines stay put around it, and a loading screen may hide all.

// One stretch of the line's motion, from `from` seconds until the next piece begins.
struct MovePiece {
    double from = 0;
    Point at;  // the line's top left in pixels when the piece begins
    Point speed;  // pixels a second
    Point acceleration{};  // pixels a second squared
};

struct MovingTextScene {
    int width = 360;
    int height = 800;
    int rate = 30;
    double duration = 4;
    int fontSize = 24;
    std::string text = "ana.ruiz@mail.org";
    std::vector<MovePiece> motion;  // ascending by `from`, the first from 0
    std::vector<std::string> others;  // lines that stay put, 100 px apart from y 60
    std::optional<std::pair<double, double>> loading;  // seconds in which a loading screen hides all

    // The line's top left at `time`, as drawtext places it (truncated to whole pixels).
    Point placeAt(double time) const {
        const MovePiece* piece = &motion.front();
        for (const MovePiece& p : motion)
            if (p.from <= time)
                piece = &p;
        const double s = time - piece->from;
        return {std::trunc(piece->at.x + piece->speed.x * s + piece->acceleration.x * s * s),
                std::trunc(piece->at.y + piece->speed.y * s + piece->acceleration.y * s * s)};
    }

    bool hiddenAt(double time) const { return loading && time >= loading->first && time <= loading->second; }

    // The ffmpeg expression of one coordinate over time t.
    std::string expression(double Point::*axis) const {
        auto piece = [&](const MovePiece& p) {
            return fmt::format("({}+({})*(t-{})+({})*(t-{})*(t-{}))", p.at.*axis, p.speed.*axis, p.from,
                               p.acceleration.*axis, p.from, p.from);
        };
        std::string expr = piece(motion.back());
        for (std::size_t i = motion.size() - 1; i-- > 0;)
            expr = fmt::format("if(lt(t,{}),{},{})", motion[i + 1].from, piece(motion[i]), expr);
        return expr;
    }

    // The line's ink box at `time`, in pixels, given the ink's offset from drawtext's place.
    Rect inkAt(double time, const Rect& offset) const {
        const Point p = placeAt(time);
        return {{p.x + offset.minX(), p.y + offset.minY()}, offset.size};
    }
};

inline constexpr const char* kMovingTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The box of the dark pixels of `picture` within `area`, in pixels; none when there are none.
inline std::optional<Rect> inkIn(const QImage& picture, const QRect& area) {
    const QRect within = area.intersected(picture.rect());
    int x0 = within.right() + 1, y0 = within.bottom() + 1, x1 = -1, y1 = -1;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 160) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return std::nullopt;
    return Rect{{double(x0), double(y0)}, {double(x1 - x0 + 1), double(y1 - y0 + 1)}};
}

// The ink box of `scene`'s line relative to where drawtext puts it, measured on a still
// picture of the line alone.
inline Rect inkOffset(const MovingTextScene& scene, const std::filesystem::path& folder) {
    const std::filesystem::path still = folder / "ink.pgm";
    const std::string command = fmt::format(
        "ffmpeg -v error -y -f lavfi -i color=c=white:size={}x{}:duration=0.1 -vf "
        "\"drawtext=fontfile={}:fontsize={}:fontcolor=black:x=20:y=20:text='{}'\" -frames:v 1 {}",
        scene.width, scene.fontSize * 3, kMovingTextFont, scene.fontSize, scene.text, still.string());
    QImage image;
    if (std::system(command.c_str()) != 0 || !image.load(QString::fromStdString(still.string())))
        throw std::runtime_error("ffmpeg could not draw the line alone");
    const std::optional<Rect> ink = inkIn(image, image.rect());
    if (!ink)
        throw std::runtime_error("the line left no ink");
    return {{ink->minX() - 20, ink->minY() - 20}, ink->size};
}

// The recording of `scene` as a project bundle in `folder`.
inline ProjectBundle movingTextRecording(const std::filesystem::path& folder, const MovingTextScene& scene) {
    ProjectBundle bundle(folder / "Moving.mirovan");
    bundle.createRecordingDirectory();
    std::string filters;
    for (std::size_t i = 0; i < scene.others.size(); ++i)
        filters += fmt::format("drawtext=fontfile={}:fontsize={}:fontcolor=black:x=20:y={}:text='{}',", kMovingTextFont,
                               scene.fontSize, 60 + 100 * int(i), scene.others[i]);
    filters += fmt::format("drawtext=fontfile={}:fontsize={}:fontcolor=black:x='{}':y='{}':text='{}'", kMovingTextFont,
                           scene.fontSize, scene.expression(&Point::x), scene.expression(&Point::y), scene.text);
    if (scene.loading)
        filters += fmt::format(
            ",drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='between(t,{0},{1})',"
            "drawtext=fontfile={2}:fontsize={3}:fontcolor=gray:x=(w-tw)/2:y=h/"
            "2:text='Loading':enable='between(t,{0},{1})'",
            scene.loading->first, scene.loading->second, kMovingTextFont, scene.fontSize);
    const std::string command = fmt::format(
        "ffmpeg -v error -y -f lavfi -i color=c=white:size={}x{}:rate={}:duration={} -vf \"{}\" -c:v libx264 "
        "-pix_fmt yuv420p -g 60 {}",
        scene.width, scene.height, scene.rate, scene.duration, filters,
        (bundle.recordingFolder() / "video-0.mov").string());
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("ffmpeg could not make the moving text recording");
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, scene.duration, scene.width, scene.height}});
    ProjectMeta meta;
    meta.videoSize = {double(scene.width), double(scene.height)};
    meta.duration = scene.duration;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    return bundle;
}

}  // namespace mirovan::test
