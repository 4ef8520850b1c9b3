#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QImage>

#include "model/project/recording/LiveSample.h"

namespace mirovan {

// A picture's gray levels, one byte a pixel (0 black to 255 white), rows from the top: a
// quarter of a gray frame's memory, for pictures held until a search comes to them.
struct GrayLevels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> levels;

    friend bool operator==(const GrayLevels&, const GrayLevels&) = default;
};

// The picture's gray levels `width` pixels wide, the height keeping the picture's
// proportions (at least 1 px); none for an empty picture or width. The levels are written
// over `cells`, whose memory is reused when it is large enough.
std::optional<GrayLevels> makeGrayLevels(const QImage& picture, int width, std::vector<uint8_t> cells = {});

// The gray frame of the levels (each level / 255), written over `cells`.
GrayFrame grayFrameOf(const GrayLevels& gray, std::vector<float> cells = {});

// The picture as a gray frame: the frame of its gray levels.
std::optional<GrayFrame> makeGrayFrame(const QImage& picture, int width);

// A picture of the recording in gray levels, with the time of the frame it shows.
struct GrayPicture {
    GrayLevels gray;
    double time = 0;
};

// Makes gray levels on two threads of their own, so that whoever decodes the pictures
// goes on to the next one while earlier ones are converted (making gray costs more than
// decoding small pictures). The threads stay for batch after batch. A picture whose frame
// time equals the one added before it in its batch reuses those levels. New levels are
// written over spare cells first: fresh memory costs a page fault every 4 KiB, more than
// making the levels themselves.
class GrayingThread {
public:
    explicit GrayingThread(int width);
    // Waits for the pictures being converted; those still queued are dropped.
    ~GrayingThread() = default;

    // Cells of levels the caller is done with, for new levels to be written over.
    void reuse(std::vector<std::vector<uint8_t>> cells);
    // Queues `picture`, showing the frame of `frameTime`, under `key`.
    void add(double key, QImage picture, double frameTime);
    // Waits until every picture queued since the last batch is converted and hands their
    // gray levels over by key (a picture that gave none is missing); the next picture
    // added starts a new batch.
    std::map<double, GrayPicture> takeBatch();

private:
    static constexpr int kWorkers = 2;
    struct Queued {
        double key;
        QImage picture;
        double frameTime;
        double sameAs;  // for a repeat, the key of the picture before it
    };
    struct Added {
        double key;
        double frameTime;
    };
    void run(std::stop_token stop);

    const int m_width;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    // Told when a worker has converted a picture.
    std::condition_variable m_converted;
    std::deque<Queued> m_queue;
    int m_converting = 0;
    std::vector<Queued> m_repeats;
    std::optional<Added> m_lastAdded;
    std::map<double, GrayPicture> m_done;
    std::vector<std::vector<uint8_t>> m_spare;
    std::vector<std::jthread> m_workers;
};

}  // namespace mirovan
