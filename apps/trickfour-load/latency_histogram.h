#pragma once

#include <cstdint>
#include <vector>

namespace trickfour::load {

// Delivery latencies: 1 µs buckets up to 100 ms, 1 ms buckets beyond (up to 100 s).
class LatencyHistogram {
public:
    LatencyHistogram();
    void add(std::int64_t nanoseconds);
    void merge(const LatencyHistogram& other);
    // The q-quantile in microseconds (bucket floor).
    double quantileMicros(double q) const;
    double maxMicros() const { return static_cast<double>(mMaxNs) / 1000.0; }
    std::uint64_t count() const { return mCount; }

private:
    static constexpr int FINE = 100000;
    static constexpr int COARSE = 100000;
    std::vector<std::uint64_t> mFine;
    std::vector<std::uint64_t> mCoarse;
    std::uint64_t mCount = 0;
    std::int64_t mMaxNs = 0;
};

}  // namespace trickfour::load
