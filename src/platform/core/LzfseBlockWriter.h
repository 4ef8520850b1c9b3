#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/Lzfse.h"

namespace mirovan {

// Writes decoded bytes into `out` between its size on entry and the block's declared end,
// stopping early at `stopAt`. When the block is done, `out` ends at the last byte written.
class BlockWriter {
public:
    BlockWriter(std::vector<uint8_t>& out, size_t rawBytes, size_t stopAt)
        : out_(out), position_(out.size()), end_(out.size() + rawBytes), limit_(std::min(end_, std::max(stopAt, position_))) {}

    bool stopped() const { return position_ == limit_ && limit_ < end_; }
    bool complete() const { return position_ == end_; }

    void literal(const uint8_t* bytes, size_t count) {
        if (stopped())
            return;
        const size_t take = reserve(count);
        if (take == 0)
            return;
        std::memcpy(out_.data() + position_, bytes, take);
        position_ += take;
    }

    void match(size_t distance, size_t count) {
        if (stopped())
            return;
        if (distance == 0 || distance > position_)
            throw LzfseError("a match reaches before the start of the output");
        const size_t take = reserve(count);
        uint8_t* to = out_.data() + position_;
        const uint8_t* from = to - distance;
        if (distance == 1) {
            std::memset(to, *from, take);
        } else {
            // An overlapping match repeats the last `distance` bytes: copy whole periods, each
            // copy doubling what the next one may take.
            size_t period = distance;
            for (size_t done = 0; done < take;) {
                const size_t chunk = std::min(period, take - done);
                std::memcpy(to + done, to + done - period, chunk);
                done += chunk;
                period = (done / distance + 1) * distance;
            }
        }
        position_ += take;
    }

    void finishEarly() { out_.resize(position_); }

private:
    // The declared size is only the block's claim: the output grows with what it really
    // holds, doubling, and never past the limit. Within what the caller reserved it grows
    // no further than that, so the output is never moved to a larger copy.
    size_t reserve(size_t count) {
        if (count > end_ - position_)
            throw LzfseError("a block decodes past its declared size");
        const size_t take = std::min(count, limit_ - position_);
        if (position_ + take > out_.size()) {
            size_t grown = std::max(position_ + take, 2 * out_.size());
            if (out_.capacity() >= position_ + take)
                grown = std::min(grown, out_.capacity());
            out_.resize(std::min(limit_, grown));
        }
        return take;
    }

    std::vector<uint8_t>& out_;
    size_t position_;
    size_t end_;
    size_t limit_;
};

}  // namespace mirovan
