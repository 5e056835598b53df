/*
 * Encodes pictures and sound samples in memory, writes them below one root folder and notes a line
 * for each, which later becomes the manifest. png and wav check the path first and record an entry
 * only after writeFile returns, so a write that threw leaves no entry. A mutex guards the entry
 * list alone, not the file writes. removePreviousOutput works from the manifest on disk, so it
 * belongs before any new output: run later, it would delete fresh files that reuse a listed name.
 */
#include "tools/assetgen/asset_writer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/wav_writer.h"

namespace assetgen {

namespace fs = std::filesystem;

bool isSafeRelativePath(const std::string& relativePath) {
    if (relativePath.empty()) return false;
    const fs::path p(relativePath);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        // Iterating a path gives an empty last part after a trailing slash, so "Cards/" is refused
        // here just as "a/../b" is.
        if (part == ".." || part == "." || part.empty()) return false;
    }
    return true;
}

AssetWriter::AssetWriter(fs::path root) : mRoot(std::move(root)) {
    fs::create_directories(mRoot);
}

void AssetWriter::removePreviousOutput() {
    std::ifstream in(mRoot / MANIFEST_NAME);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Without a tab, find returns npos and substr keeps the whole line as the path.
        const std::string path = line.substr(0, line.find('\t'));
        if (!isSafeRelativePath(path)) continue;
        std::error_code ignored;
        // The error_code overload lets the loop go on when a listed file is already gone or cannot
        // be removed.
        fs::remove(mRoot / path, ignored);
    }
}

void AssetWriter::writeFile(const std::string& relativePath, const std::uint8_t* data, std::size_t size) {
    const fs::path target = mRoot / relativePath;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + target.string());
}

void AssetWriter::record(std::string line) {
    std::lock_guard lock(mMutex);
    mEntries.push_back(std::move(line));
}

void AssetWriter::png(const std::string& resourcePath, Canvas& canvas) {
    const std::string relative = resourcePath + ".png";
    if (!isSafeRelativePath(relative)) throw std::invalid_argument("bad asset path " + relative);
    std::vector<std::uint8_t> bytes;
    const auto status = cairo_surface_write_to_png_stream(
        canvas.surface(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* sink = static_cast<std::vector<std::uint8_t>*>(closure);
            // Cairo may deliver the PNG in several chunks, so each one is appended.
            sink->insert(sink->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot encode " + relative);
    writeFile(relative, bytes.data(), bytes.size());
    record(relative + "\tpng\t" + std::to_string(canvas.width()) + "x" + std::to_string(canvas.height()));
}

void AssetWriter::wav(const std::string& relativePath, const std::vector<float>& samples, int sampleRate) {
    if (!isSafeRelativePath(relativePath)) throw std::invalid_argument("bad asset path " + relativePath);
    const auto bytes = encodeWav(samples, sampleRate);
    writeFile(relativePath, bytes.data(), bytes.size());
    record(relativePath + "\twav\t" + std::to_string(sampleRate) + "Hz " + std::to_string(samples.size()) +
           " samples");
}

void AssetWriter::writeManifest() {
    std::vector<std::string> entries;
    {
        std::lock_guard lock(mMutex);
        // Copying under the lock lets the sort and the disk write run without blocking record.
        entries = mEntries;
    }
    std::sort(entries.begin(), entries.end());
    std::ostringstream text;
    text << "# Trickfour generated assets: path<TAB>kind<TAB>details (png: width x height; wav: rate and "
            "length)\n";
    for (const auto& e : entries) text << e << '\n';
    const std::string s = text.str();
    writeFile(MANIFEST_NAME, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

std::size_t AssetWriter::fileCount() const {
    std::lock_guard lock(mMutex);
    return mEntries.size();
}

}  // namespace assetgen
