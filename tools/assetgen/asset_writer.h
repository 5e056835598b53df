#pragma once
// Writes the generated pictures and sounds under one output folder and keeps the manifest of them.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace assetgen {

class Canvas;

class AssetWriter {
public:
    explicit AssetWriter(std::filesystem::path root);

    const std::filesystem::path& root() const { return mRoot; }

    // Deletes the files an earlier run listed in its manifest, so renamed or dropped assets do not
    // linger. Only plain relative paths inside the root are touched; nothing else in the folder is.
    void removePreviousOutput();

    // Writes `resourcePath` + ".png" (the path the game loads, e.g. "Cards/heart_center").
    void png(const std::string& resourcePath, Canvas& canvas);
    // Writes `relativePath` (e.g. "Sounds/0.wav") as 16-bit mono PCM.
    void wav(const std::string& relativePath, const std::vector<float>& samples, int sampleRate);

    // Writes manifest.txt: one line per file, "path<TAB>kind<TAB>details", sorted by path.
    void writeManifest();

    std::size_t fileCount() const;

    static constexpr const char* MANIFEST_NAME = "manifest.txt";

private:
    void writeFile(const std::string& relativePath, const std::uint8_t* data, std::size_t size);
    void record(std::string line);

    std::filesystem::path mRoot;
    mutable std::mutex mMutex;
    std::vector<std::string> mEntries;
};

// True when `relativePath` is a plain path below a root: not absolute, no "..", no empty name.
bool isSafeRelativePath(const std::string& relativePath);

}  // namespace assetgen
