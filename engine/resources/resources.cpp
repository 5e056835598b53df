/*
 * Turns resource paths into cached picture and clip records without decoding anything: a lookup
 * reads at most the manifest's sizes and an image header, or checks that a sound file exists.
 * Setting the asset folder comes first, because it loads the manifest's size limits and empties
 * both caches that later lookups fill. Failed lookups are cached like successful ones, so a file
 * added later is not noticed until the folder is set again. The caches have no lock, whereas
 * pictures built from pixels in memory bypass them and share only an atomic counter.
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

// The pictures manifest.txt lists, with the size it gives each: lines "Cards/x.png<TAB>png<TAB>87x160"
// (or "Backgrounds/y.jpg<TAB>jpg<TAB>1280x720").
std::unordered_map<std::string, std::pair<int, int>> declaredSizes(const std::filesystem::path& folder) {
    // Stays empty when the manifest cannot be opened, since the first getline then fails;
    // picturePtr falls back to MAX_PICTURE_SIDE for paths not listed here.
    std::unordered_map<std::string, std::pair<int, int>> sizes;
    std::ifstream in(folder / "manifest.txt");
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string path = line.substr(0, tab);
        // The type column and the extension must agree, so a ".jpg" path marked png is skipped.
        const bool png = line.compare(tab, 5, "\tpng\t") == 0 && path.ends_with(".png");
        const bool jpg = line.compare(tab, 5, "\tjpg\t") == 0 && path.ends_with(".jpg");
        if (!png && !jpg) continue;
        // Drops the four-character extension, so "Cards/x.png" is stored as "Cards/x", the form
        // picturePtr looks up.
        path.resize(path.size() - 4);
        int width = 0, height = 0;
        char x = 0;
        std::istringstream details(line.substr(tab + 5));
        // For "87x160" this reads 87, then 'x', then 160. A line that breaks the pattern or has a
        // size below 1 is skipped and declares no limit.
        if (details >> width >> x >> height && x == 'x' && width > 0 && height > 0)
            sizes[path] = {width, height};
    }
    return sizes;
}

}  // namespace

// Ends the life of references returned by clip(), and of those from picture() unless someone still
// holds the shared handle. The new generation tells holders of such handles to look their pictures
// up again.
void Resources::setAssetFolder(std::optional<std::filesystem::path> folder) {
    mFolder = std::move(folder);
    mPictures.clear();
    ++mGeneration;
    mClips.clear();
    mDeclaredSizes = mFolder ? declaredSizes(*mFolder) : decltype(mDeclaredSizes){};
}

std::optional<std::pair<int, int>> Resources::pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> sig{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    for (std::size_t i = 0; i < sig.size(); ++i)
        if (h[i] != sig[i]) return std::nullopt;
    // Big-endian, as PNG stores it: bytes 00 00 05 00 give 1280. Clamping keeps a huge value from
    // turning negative in the int, so it still fails the size limit.
    auto be32 = [&](std::size_t at) {
        const uint32_t v =
            (uint32_t{h[at]} << 24) | (uint32_t{h[at + 1]} << 16) | (uint32_t{h[at + 2]} << 8) | h[at + 3];
        return static_cast<int>(std::min<uint32_t>(v, INT32_MAX));  // PNG allows up to 2^31 - 1
    };
    return std::make_pair(be32(16), be32(20));
}

std::optional<std::pair<int, int>> Resources::jpegSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b(64 * 1024);
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    const std::size_t n = static_cast<std::size_t>(in.gcount());
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    auto be16 = [&](std::size_t at) { return (int{b[at]} << 8) | int{b[at + 1]}; };
    // Marker segments up to the frame header: FF, a marker byte, a 2-byte length counting itself.
    for (std::size_t i = 2; i + 4 <= n;) {
        if (b[i] != 0xFF) return std::nullopt;
        const unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt;  // the image ended or began: no frame header
        const int length = be16(i + 2);
        if (length < 2) return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The frame header holds a precision byte at i + 4, height at i + 5 and width at i +
            // 7, so nine bytes from the marker must have been read.
            if (length < 7 || i + 9 > n) return std::nullopt;
            return std::make_pair(be16(i + 7), be16(i + 5));  // height comes first
        }
        // The length excludes the two marker bytes. A segment at 2 with length 16 puts the next
        // marker at 20.
        i += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

std::shared_ptr<const Picture> Resources::picturePtr(const std::string& path) {
    auto it = mPictures.find(path);
    if (it != mPictures.end()) return it->second;
    Picture p;
    p.path = path;
    if (!mFolder) {
        // Without a folder the width and height stay 0 even though the picture is valid.
        p.valid = !path.empty();
    } else {
        p.file = *mFolder / (path + ".png");
        auto size = pngSize(p.file);
        if (!size) {
            const auto jpeg = *mFolder / (path + ".jpg");
            // The file switches to the JPEG only once its header has been read, so the
            // missing-picture warning names the .png path.
            if ((size = jpegSize(jpeg))) p.file = jpeg;
        }
        if (size) {
            const auto declared = mDeclaredSizes.find(path);
            const auto [maxWidth, maxHeight] = declared != mDeclaredSizes.end()
                                                   ? declared->second
                                                   : std::make_pair(MAX_PICTURE_SIDE, MAX_PICTURE_SIDE);
            // Limits are inclusive and checked per side: with 87x160 declared, 87x160 passes and
            // 87x161 is refused.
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
    // A 2x3 picture needs exactly 24 bytes. Widening before multiplying keeps the product out of
    // int overflow.
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return nullptr;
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
        // The error_code overload does not throw; a path that cannot be examined counts as
        // missing. The sound's contents are not checked here.
        c.valid = std::filesystem::is_regular_file(c.file, ec);
        if (!c.valid) logWarn("Missing sound \"" + path + "\" (" + c.file.string() + "); it stays silent");
    }
    // References to unordered_map elements survive rehashing, so the returned clip stays valid
    // while others are added, until setAssetFolder clears the map.
    return mClips.emplace(path, std::move(c)).first->second;
}

std::optional<std::filesystem::path> findAssetFolder(const std::vector<std::filesystem::path>& candidates) {
    std::error_code ec;
    // The environment's folder wins over the candidates and needs no manifest.txt; an empty value
    // counts as unset.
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
