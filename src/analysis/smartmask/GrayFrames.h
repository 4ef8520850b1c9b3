#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QImage>

#include "model/project/recording/LiveSample.h"

namespace mirovan {

// The picture as a gray frame `width` pixels wide, its height keeping the picture's
// proportions (at least 1 px); none for an empty picture or width. The cells are written
// over `cells`, whose memory is reused when it is large enough.
std::optional<GrayFrame> makeGrayFrame(const QImage& picture, int width, std::vector<float> cells = {});

// A picture of the recording as a gray frame, with the time of the frame it shows.
struct GrayPicture {
    GrayFrame gray;
    double time = 0;
};

// Makes gray frames on two threads of their own, so that whoever decodes the pictures
// goes on to the next one while earlier ones are converted (making gray costs more than
// decoding small pictures). The threads stay for batch after batch. A picture whose frame
// time equals the one added before it in its batch reuses that gray frame. New frames are
// written over spare cells first: fresh memory costs a page fault every 4 KiB, more than
// making the frame itself.
class GrayingThread {
public:
    explicit GrayingThread(int width);
    // Waits for the pictures being converted; those still queued are dropped.
    ~GrayingThread() = default;

    // Cells of frames the caller is done with, for new frames to be written over.
    void reuse(std::vector<std::vector<float>> cells);
    // Queues `picture`, showing the frame of `frameTime`, under `key`.
    void add(double key, QImage picture, double frameTime);
    // Waits until every picture queued since the last batch is converted and hands their
    // gray frames over by key (a picture that gave none is missing); the next picture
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
    std::vector<std::vector<float>> m_spare;
    std::vector<std::jthread> m_workers;
};

}  // namespace mirovan
