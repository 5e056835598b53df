/*
 * Turns resource paths into cached picture and clip records. setAssetFolder picks the folder and
 * reads its manifest; picturePtr and clip then search their maps first and, on a miss, check the
 * file and store the outcome. Failures are stored too, so a bad path is checked and logged once
 * until the folder is set again. Only a picture's header is read here, not its pixels.
 * makePixelPicture stands apart and leaves the caches alone.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/log/log.h"

namespace engine {

Resources& resources() {
    static Resources r;
    return r;
}

namespace {

// The pictures manifest.txt lists, with the size it gives each: lines "Cards/x.png<TAB>png<TAB>87x160".
std::unordered_map<std::string, std::pair<int, int>> declaredSizes(const std::filesystem::path& folder) {
    std::unordered_map<std::string, std::pair<int, int>> sizes;
    std::ifstream in(folder / "manifest.txt");
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        // Compares the five characters from the first tab on, so lines that are too short or list
        // another kind are skipped.
        if (tab == std::string::npos || line.compare(tab, 5, "\tpng\t") != 0) continue;
        std::string path = line.substr(0, tab);
        if (!path.ends_with(".png")) continue;
        // Drops ".png" so that the key matches the paths callers pass: "Cards/x.png" becomes
        // "Cards/x".
        path.resize(path.size() - 4);
        int width = 0, height = 0;
        char x = 0;
        std::istringstream details(line.substr(tab + 5));
        // "87x160" is read as 87, 'x' and 160. A line that fails here declares nothing, and its
        // picture falls under MAX_PICTURE_SIDE instead.
        if (details >> width >> x >> height && x == 'x' && width > 0 && height > 0)
            sizes[path] = {width, height};
    }
    return sizes;
}

}  // namespace

void Resources::setAssetFolder(std::optional<std::filesystem::path> folder) {
    mFolder = std::move(folder);
    // Pictures held through a shared handle survive this, but references from clip(), or from
    // picture() without such a handle, must not be used afterwards.
    mPictures.clear();
    ++mGeneration;
    mClips.clear();
    mDeclaredSizes = mFolder ? declaredSizes(*mFolder) : decltype(mDeclaredSizes){};
}

std::optional<std::pair<int, int>> Resources::pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> h{};
    // A file shorter than 24 bytes fails this read and counts as no PNG.
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> sig{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    for (std::size_t i = 0; i < sig.size(); ++i)
        if (h[i] != sig[i]) return std::nullopt;
    auto be32 = [&](std::size_t at) {
        const uint32_t v =
            (uint32_t{h[at]} << 24) | (uint32_t{h[at + 1]} << 16) | (uint32_t{h[at + 2]} << 8) | h[at + 3];
        // Without the clamp, a value such as 0x80000000 would turn negative as an int.
        return static_cast<int>(std::min<uint32_t>(v, INT32_MAX));  // PNG allows up to 2^31 - 1
    };
    // The 8-byte signature is followed by the IHDR chunk's length and type, 4 bytes each, so the
    // width starts at byte 16 and the height at 20. Both are big-endian: 00 00 00 57 is 87.
    return std::make_pair(be32(16), be32(20));
}

std::shared_ptr<const Picture> Resources::picturePtr(const std::string& path) {
    auto it = mPictures.find(path);
    if (it != mPictures.end()) return it->second;
    Picture p;
    p.path = path;
    if (!mFolder) {
        p.valid = !path.empty();
    } else {
        p.file = *mFolder / (path + ".png");
        if (auto size = pngSize(p.file)) {
            const auto declared = mDeclaredSizes.find(path);
            const auto [maxWidth, maxHeight] = declared != mDeclaredSizes.end()
                                                   ? declared->second
                                                   : std::make_pair(MAX_PICTURE_SIDE, MAX_PICTURE_SIDE);
            // Each side is checked by itself and the limits are inclusive: with 87x160 declared,
            // 87x160 passes, while 88x10 is refused despite having fewer pixels.
            if (size->first < 1 || size->second < 1 || size->first > maxWidth || size->second > maxHeight) {
                logWarn("Could not load picture \"" + path + "\" (" + p.file.string() + "): it is " +
                        std::to_string(size->first) + "x" + std::to_string(size->second) +
                        ", larger than the " + std::to_string(maxWidth) + "x" + std::to_string(maxHeight) +
                        (declared != mDeclaredSizes.end() ? " the asset list declares" : " allowed") +
                        "; drawing nothing");
                p.file.clear();  // never decoded
            } else {
                p.valid = true;
                p.width = size->first;
                p.height = size->second;
            }
        } else {
            logWarn("Missing picture \"" + path + "\" (" + p.file.string() + "); drawing nothing");
        }
    }
    return mPictures.emplace(path, std::make_shared<const Picture>(std::move(p))).first->second;
}

std::shared_ptr<const Picture> makePixelPicture(int width, int height, std::vector<std::uint8_t> rgba) {
    // The sides are widened before multiplying, so the product is not computed in int. A 2x3
    // picture needs exactly 24 bytes.
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return nullptr;
    // Atomic, so that calls on different threads get different paths; the first is "Downloaded/1".
    static std::atomic<std::uint64_t> made{0};
    auto p = std::make_shared<Picture>();
    p->path = "Downloaded/" + std::to_string(++made);
    p->width = width;
    p->height = height;
    p->valid = true;
    p->pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    return p;
}

const AudioClip& Resources::clip(const std::string& path) {
    auto it = mClips.find(path);
    if (it != mClips.end()) return it->second;
    AudioClip c;
    c.path = path;
    if (!mFolder) {
        c.valid = !path.empty();
    } else {
        c.file = *mFolder / (path + ".wav");
        std::error_code ec;
        c.valid = std::filesystem::is_regular_file(c.file, ec);
        if (!c.valid) logWarn("Missing sound \"" + path + "\" (" + c.file.string() + "); it stays silent");
    }
    // unordered_map keeps its elements in place when it grows, so the returned reference survives
    // later insertions.
    return mClips.emplace(path, std::move(c)).first->second;
}

std::optional<std::filesystem::path> findAssetFolder(const std::vector<std::filesystem::path>& candidates) {
    std::error_code ec;
    // An empty variable counts as unset. The override only has to be a folder, whereas a candidate
    // must contain manifest.txt.
    if (const char* env = std::getenv("TRICKFOUR_ASSETS"); env && *env) {
        std::filesystem::path p(env);
        if (std::filesystem::is_directory(p, ec)) return p;
        logWarn(std::string("TRICKFOUR_ASSETS=") + env + " is not a folder; looking elsewhere");
    }
    for (const auto& c : candidates)
        if (std::filesystem::is_regular_file(c / "manifest.txt", ec)) return c;
    return std::nullopt;
}

}  // namespace engine
