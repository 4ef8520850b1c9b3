#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <stop_token>
#include <vector>

#include "analysis/smartmask/GrayFrames.h"
#include "media/project/ProjectContent.h"
#include "model/mask/MaskKeys.h"

namespace mirovan {

// Content following without a model: the picture under a rectangle at the first probe
// time is the template, and each later probe looks for it near where it was last seen.
namespace FrameTemplateSearch {

// The width of the gray frames compared.
inline constexpr int kGrayWidth = 180;
// The widest full-size gray levels a match is measured on; wider videos are scaled down to it.
inline constexpr int kWidestFullSize = 1080;

// Pictures of the recording at the asked times in gray levels `kGrayWidth` wide (a time
// it cannot serve is missing), each with the time of the frame it shows and, when the
// pictures have them, its full-size levels. `upcoming` are the requests that will come
// after this one, in order, which the pictures may start on meanwhile; a request
// announced before and not among them is dropped. `spare` holds the cells of levels the
// search is done with, for the new levels to be written over. Asked with no times, the
// pictures only take the cells back and the announcements. A stop asked while they wait
// leaves the times missing; a picture that cannot be decoded throws.
using FramePictures = std::function<std::map<double, GrayPicture>(
    const std::vector<double>& times, const std::vector<std::vector<double>>& upcoming,
    std::vector<std::vector<uint8_t>> spare, std::stop_token stop)>;

// The recording's pictures through one frame grabber for all batches, decoded at most
// `kWidestFullSize` wide and made gray, at both sizes, on the process's content-follow
// threads, which decode the next batch while the search works on the last one. Those
// threads live as long as the process, so a follow finds their memory already faulted
// in; the grabber and the cells go with the last copy of the pictures. For one search at
// a time; searches one after the other may share them.
FramePictures recordingPictures(const ProjectContent& content);

// The keys of the content under `rect` at probeTimes[0], followed through the probes in
// their order (forward or backward). The first key carries the first probe time, the
// others the times of the frames found. Each match found on the gray frames is measured
// again on the full-size levels against the first frame, to a fraction of a pixel, so
// errors do not add up from frame to frame. Once a match fails but the place still
// resembles the template, the rectangle stays put as guesses; when it no longer does, the
// content is lost: the rectangle stays put as guesses from there to the last probe, so a
// mask never uncovers its place early. A missing picture or a `stop` ends the keys where
// they are; a picture that cannot be decoded throws. After each batch of
// 30 probes `progress` gets (progressOffset + probes done) / total, so a backward search
// run after a forward one passes the forward count as its offset. At the end the search
// hands every cell it holds back to `pictures`, announcing the first pictures of the
// search that will follow over `laterProbeTimes` on the same pictures.
std::vector<MaskKey> follow(const std::vector<double>& probeTimes, const Rect& rect, const FramePictures& pictures,
                            std::size_t progressOffset, double total, const std::function<void(double)>& progress,
                            std::stop_token stop = {}, const std::vector<double>& laterProbeTimes = {});

}  // namespace FrameTemplateSearch

}  // namespace mirovan
