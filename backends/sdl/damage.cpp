#include "backends/sdl/damage.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace backends::sdl {

namespace {

int64_t area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Merging is worth it when the joint box is not much bigger than the two apart (or they overlap).
bool worthMerging(const SDL_Rect& a, const SDL_Rect& b) {
    if (SDL_HasIntersection(&a, &b)) return true;
    return area(unite(a, b)) * 4 <= (area(a) + area(b)) * 5;
}

}  // namespace

std::vector<SDL_Rect> changedAreas(const std::vector<DrawCall>& beforeFrame,
                                   const std::vector<DrawCall>& afterFrame) {
    // The calls both frames share at the start and at the end keep their place among all others: only
    // what lies between needs pairing (nothing at all when the frames are the same).
    auto same = [](const DrawCall& a, const DrawCall& b) { return a.source == b.source && a == b; };
    std::size_t prefix = 0;
    const std::size_t shorter = std::min(beforeFrame.size(), afterFrame.size());
    while (prefix < shorter && same(beforeFrame[prefix], afterFrame[prefix])) ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           same(beforeFrame[beforeFrame.size() - 1 - suffix], afterFrame[afterFrame.size() - 1 - suffix]))
        ++suffix;
    const std::span<const DrawCall> before(beforeFrame.data() + prefix, beforeFrame.size() - prefix - suffix);
    const std::span<const DrawCall> after(afterFrame.data() + prefix, afterFrame.size() - prefix - suffix);

    std::vector<SDL_Rect> areas;
    auto mark = [&areas](const DrawCall& c) {
        if (c.bounds.w > 0 && c.bounds.h > 0) areas.push_back(c.bounds);
    };
    // The old calls by source, to pair the new ones with.
    std::vector<std::pair<const void*, std::size_t>> bySource;
    bySource.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i].source) bySource.emplace_back(before[i].source, i);
    std::sort(bySource.begin(), bySource.end());
    std::vector<bool> paired(before.size(), false);
    // The old index of each new call drawn alike, in the new order; -1 for the others.
    std::vector<std::ptrdiff_t> oldIndex(after.size(), -1);
    for (std::size_t j = 0; j < after.size(); ++j) {
        const DrawCall& c = after[j];
        auto it =
            c.source ? std::lower_bound(bySource.begin(), bySource.end(), std::pair{c.source, std::size_t{0}})
                     : bySource.end();
        if (it == bySource.end() || it->first != c.source) {
            mark(c);
            continue;
        }
        std::size_t i = it->second;
        paired[i] = true;
        if (before[i] == c) {
            oldIndex[j] = static_cast<std::ptrdiff_t>(i);
        } else {
            mark(before[i]);
            mark(c);
        }
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!paired[i]) mark(before[i]);
    // The longest run of unchanged calls whose old indices rise (patience sorting); the unchanged
    // calls outside it changed their place in the order.
    std::vector<std::size_t> tails;  // new positions ending the best run of each length
    std::vector<std::ptrdiff_t> previous(after.size(), -1);
    for (std::size_t j = 0; j < after.size(); ++j) {
        if (oldIndex[j] < 0) continue;
        auto pos = std::lower_bound(tails.begin(), tails.end(), oldIndex[j],
                                    [&](std::size_t t, std::ptrdiff_t v) { return oldIndex[t] < v; });
        if (pos != tails.begin()) previous[j] = static_cast<std::ptrdiff_t>(*(pos - 1));
        if (pos == tails.end())
            tails.push_back(j);
        else
            *pos = j;
    }
    std::vector<bool> inOrder(after.size(), false);
    for (std::ptrdiff_t j = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); j >= 0;
         j = previous[static_cast<std::size_t>(j)])
        inOrder[static_cast<std::size_t>(j)] = true;
    for (std::size_t j = 0; j < after.size(); ++j)
        if (oldIndex[j] >= 0 && !inOrder[j]) mark(after[j]);
    return areas;
}

std::vector<SDL_Rect> mergeAreas(std::vector<SDL_Rect> areas, SDL_Rect screen, std::size_t maxAreas) {
    std::vector<SDL_Rect> out;
    for (const SDL_Rect& a : areas) {
        SDL_Rect cut;
        if (SDL_IntersectRect(&a, &screen, &cut)) out.push_back(cut);
    }
    // Join pairs until no pair is worth joining: each rectangle takes in every later one worth it;
    // a grown rectangle may now be worth joining with one it passed, so passes repeat until none joins.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t j = i + 1; j < out.size();) {
                if (worthMerging(out[i], out[j])) {
                    out[i] = unite(out[i], out[j]);
                    out[j] = out.back();
                    out.pop_back();
                    merged = true;
                } else {
                    ++j;
                }
            }
    }
    if (out.size() > maxAreas) {
        SDL_Rect all = out[0];
        for (const SDL_Rect& r : out) all = unite(all, r);
        out.assign(1, all);
    }
    int64_t total = 0;
    for (const SDL_Rect& r : out) total += area(r);
    if (total * 10 >= area(screen) * 6) out.assign(1, screen);
    return out;
}

bool coversScreen(const std::vector<SDL_Rect>& areas, SDL_Rect screen) {
    return areas.size() == 1 && SDL_RectEquals(&areas[0], &screen);
}

}  // namespace backends::sdl
