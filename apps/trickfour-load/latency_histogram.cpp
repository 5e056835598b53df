/*
 * Sorts latencies into a fine and a coarse array of counters, which merge by addition and give
 * quantiles by a walk from the shortest bucket up.
 */
#include "apps/trickfour-load/latency_histogram.h"

#include <algorithm>
#include <cmath>

namespace trickfour::load {

LatencyHistogram::LatencyHistogram() : mFine(FINE, 0), mCoarse(COARSE + 1, 0) {}

void LatencyHistogram::add(std::int64_t ns) {
    ns = std::max<std::int64_t>(ns, 0);
    mMaxNs = std::max(mMaxNs, ns);
    const std::int64_t us = ns / 1000;
    // Microseconds 0 to 99,999 index mFine directly; 250,000 goes to mCoarse[250], and everything
    // from 100 s up shares the last bucket.
    if (us < FINE)
        ++mFine[static_cast<std::size_t>(us)];
    else
        ++mCoarse[static_cast<std::size_t>(std::min<std::int64_t>(us / 1000, COARSE))];
    ++mCount;
}

void LatencyHistogram::merge(const LatencyHistogram& o) {
    for (std::size_t i = 0; i < mFine.size(); ++i) mFine[i] += o.mFine[i];
    for (std::size_t i = 0; i < mCoarse.size(); ++i) mCoarse[i] += o.mCoarse[i];
    mCount += o.mCount;
    mMaxNs = std::max(mMaxNs, o.mMaxNs);
}

double LatencyHistogram::quantileMicros(double q) const {
    if (mCount == 0) return 0;
    // The rank counts from 1: 5 samples and q 0.5 give 3. Rank 0 would match an empty first
    // bucket, so 1 is the least.
    const auto rank =
        std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(mCount))));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < mFine.size(); ++i)
        if ((seen += mFine[i]) >= rank) return static_cast<double>(i);
    for (std::size_t i = 0; i < mCoarse.size(); ++i)
        if ((seen += mCoarse[i]) >= rank) return static_cast<double>(i) * 1000.0;
    return maxMicros();
}

}  // namespace trickfour::load
