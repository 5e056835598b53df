#include "engine/resources/resources.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/log/log.h"

namespace engine {

Resources& resources() {
    static Resources r;
    return r;
}

void Resources::setAssetFolder(std::optional<std::filesystem::path> folder) {
    mFolder = std::move(folder);
    mPictures.clear();
    mClips.clear();
}

std::optional<std::pair<int, int>> Resources::pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> sig{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    for (std::size_t i = 0; i < sig.size(); ++i)
        if (h[i] != sig[i]) return std::nullopt;
    auto be32 = [&](std::size_t at) {
        return static_cast<int>((uint32_t{h[at]} << 24) | (uint32_t{h[at + 1]} << 16) |
                                (uint32_t{h[at + 2]} << 8) | h[at + 3]);
    };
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
            p.valid = true;
            p.width = size->first;
            p.height = size->second;
        } else {
            logWarn("Missing picture \"" + path + "\" (" + p.file.string() + "); drawing nothing");
        }
    }
    return mPictures.emplace(path, std::make_shared<const Picture>(std::move(p))).first->second;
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
    return mClips.emplace(path, std::move(c)).first->second;
}

std::optional<std::filesystem::path> findAssetFolder(const std::vector<std::filesystem::path>& candidates) {
    std::error_code ec;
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
