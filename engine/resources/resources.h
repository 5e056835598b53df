#pragma once
// Pictures and sound clips by resource path ("Cards/heart_center", "Avatars/3", "Sounds/2"). With an
// asset folder set, a path resolves to <folder>/<path>.png (pictures; <path>.jpg where there is no
// PNG: a folder may hold large opaque pictures as JPEG, as the browser page's does) or .wav
// (sounds); a missing one gives an empty resource and one log line per path. Without a folder (headless runs)
// every path is accepted as a name and nothing is read from disk.
//
// A picture costs width x height x 4 bytes once loaded, whatever its file's size, so its header is
// checked first: a picture larger than the folder's manifest.txt declares for it ("<path>.png<TAB>png
// <TAB>WxH", or "<path>.jpg<TAB>jpg<TAB>WxH"), or larger than MAX_PICTURE_SIDE on a side when the manifest
// does not list it, is refused like a damaged picture (drawn as nothing, one log line), and never decoded.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct Picture {
    std::string path;
    int width = 0;
    int height = 0;
    bool valid = false;  // false for a missing picture (drawn as nothing)
    std::filesystem::path file;
    // A picture made in memory (a download) instead of read from a file: width x height RGBA
    // pixels, row by row from the top, 4 bytes each in the order red, green, blue, alpha.
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;
    bool empty() const { return !valid; }
};

// A picture of the given pixels (see Picture::pixels) under a path of its own ("Downloaded/7"), never
// cached by the resources: it lives as long as a sprite or a caller holds it. Null when the sizes and
// the bytes do not agree. Safe on any thread.
std::shared_ptr<const Picture> makePixelPicture(int width, int height, std::vector<std::uint8_t> rgba);

struct AudioClip {
    std::string path;
    bool valid = false;
    std::filesystem::path file;
    bool empty() const { return !valid; }
};

class Resources {
public:
    static constexpr int MAX_PICTURE_SIDE = 4096;

    void setAssetFolder(std::optional<std::filesystem::path> folder);
    const std::optional<std::filesystem::path>& assetFolder() const { return mFolder; }

    const Picture& picture(const std::string& path) { return *picturePtr(path); }
    // The same, shared: stays valid after the cache is cleared. Callers that show the same picture
    // again and again keep this handle instead of looking the path up each time.
    std::shared_ptr<const Picture> picturePtr(const std::string& path);
    // Changes whenever a new asset folder makes earlier handles stale.
    std::uint64_t generation() const { return mGeneration; }
    const AudioClip& clip(const std::string& path);

    // Reads width and height from a PNG header; nullopt when the file is not a PNG.
    static std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file);
    // Reads width and height from a JPEG's frame header; nullopt when the file is not a JPEG or
    // has no frame header within its first 64 KiB.
    static std::optional<std::pair<int, int>> jpegSize(const std::filesystem::path& file);

private:
    std::optional<std::filesystem::path> mFolder;
    std::unordered_map<std::string, std::pair<int, int>> mDeclaredSizes;  // from manifest.txt, by path
    std::uint64_t mGeneration = 1;
    std::unordered_map<std::string, std::shared_ptr<const Picture>> mPictures;
    std::unordered_map<std::string, AudioClip> mClips;
};

// The process-wide resources.
Resources& resources();

// The asset folder to use: $TRICKFOUR_ASSETS, else the first of the candidates that holds a
// manifest.txt.
std::optional<std::filesystem::path> findAssetFolder(const std::vector<std::filesystem::path>& candidates);

}  // namespace engine
