// The x of each point, when the data file gives one (--x), and the labels
// of the points (--labels, or --x on a column of text).  Without either,
// the points stand at equal steps, numbered 1, 2, 3...
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "data/time_zone.h"

enum class XKind : std::uint8_t {
    None,     // the points at equal steps
    Numbers,  // positions are the x values
    Times,    // positions are seconds after `origin`
};

// What the times of a file hold, for the ticks and the readout.
enum class TimeKind : std::uint8_t {
    Dates,       // days only
    DateTimes,   // days and times of day (or Unix seconds)
    TimesOfDay,  // times of day on no date (1970-01-01 stands for it)
};

// An allocator whose vectors leave the elements they add by resize unset,
// for storage that is written whole right after (a long file's x values,
// filled in parts at once).
template <typename T>
struct UnsetAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <typename U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using XPositions = std::vector<double, UnsetAllocator<double>>;

// The points' labels, the label of point p at index p, kept as one text and
// where each label ends in it: a label costs its bytes and four more, so a
// file of millions of labelled lines stays in memory.
class PointLabels {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_.data() + begin, ends_[i] - begin);
    }
    // Appends the label of the next point.  Beyond 4 GiB of labels in all
    // it throws std::bad_alloc, as running out of memory does.
    void push_back(std::string_view label) {
        if (label.size() > 0xFFFFFFFFu - text_.size()) {
            throw std::bad_alloc();
        }
        text_.append(label);
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    void emplace_back(std::string_view label = {}) { push_back(label); }
    void clear() {
        text_.clear();
        ends_.clear();
    }
    // Drops labels 1..count (as many as there are), label 0 kept: the
    // oldest points' labels, when they are dropped.
    void dropLeading(std::size_t count) {
        if (ends_.size() <= 1 || count == 0) {
            return;
        }
        const std::size_t last = std::min(ends_.size() - 1, count);
        const std::uint32_t from = ends_[0];
        const std::uint32_t to = ends_[last];
        text_.erase(from, to - from);
        ends_.erase(ends_.begin() + 1, ends_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        for (std::size_t i = 1; i < ends_.size(); ++i) {
            ends_[i] -= to - from;
        }
    }
    // The same labels, one by one.
    friend bool operator==(const PointLabels&, const PointLabels&) = default;
    // Keeps labels 0..count - 1, when there are more.
    void keepFirst(std::size_t count) {
        if (ends_.size() <= count) {
            return;
        }
        text_.resize(count == 0 ? 0 : ends_[count - 1]);
        ends_.resize(count);
    }

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;
};

struct XValues {
    XKind kind = XKind::None;
    TimeKind timeKind = TimeKind::DateTimes;
    // Times: the zone the axis and the readout show them in, that of the
    // first time read (its own offset, else local time; a time of day
    // alone is shown as it stands).
    TimeZone zone;
    // Times: the whole second (UTC) that position 0 stands for, the first
    // point's.  A position is a double of seconds after it, so whole
    // seconds are exact over any span and fractions to well under a
    // microsecond over a century.
    std::int64_t origin = 0;
    // The x of point p at index p (index 0 unused), as the sets keep their
    // points: the number, or the seconds after origin.
    XPositions positions;
    std::string name;  // the x column's header, when the file has one

    // The label of point p at index p, when there are labels.
    PointLabels labels;
    std::string labelName;  // the labels column's header
};

inline bool hasXPositions(const XValues& x) { return x.kind != XKind::None; }
inline bool hasLabels(const XValues& x) { return !x.labels.empty(); }
// Seconds since 1970 UTC of a position of Times, split into the whole
// second and its fraction (0 <= fraction < 1).
void splitTimePosition(const XValues& x, double position, std::int64_t& seconds, double& fraction);
