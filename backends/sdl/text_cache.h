#pragma once
// Label text as textures: DejaVu Sans (regular and bold) through SDL2_ttf, rendered at the size it is
// drawn at so it stays crisp, and cached by (text, pixel size, bold, alignment, colour). Alpha is
// applied when drawing, so fading text reuses its texture. Textures not drawn lately are dropped
// once the cache grows past its limit.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/vec.h"
#include "engine/ui/label.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace backends::sdl {

struct FontFiles {
    std::optional<std::filesystem::path> regular;
    std::optional<std::filesystem::path> bold;
};

// The DejaVu Sans files: the asset folder's fonts/ first, then the system's font folders.
FontFiles findFonts(const std::optional<std::filesystem::path>& assetFolder);

class TextCache {
public:
    static constexpr std::size_t MAX_ENTRIES = 256;
    static constexpr int MAX_PIXEL_SIZE = 400;

    // Opens the fonts; without a usable regular font, logs one error and draws no text.
    TextCache(SDL_Renderer* renderer, const FontFiles& files);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool hasFont() const { return mRegular != nullptr; }

    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        uint64_t id = 0;  // nextTextureId() of this text's texture
    };
    // The texture for this text; null when there is nothing to draw (empty text, no font).
    const Text* get(const std::string& text, int pixelSize, bool bold, engine::TextAlign align,
                    engine::Color color);
    // Called once a frame after drawing: drops textures not used this frame when over the limit.
    void endFrame();
    std::size_t size() const { return mTexts.size(); }

private:
    struct Font {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    static std::unique_ptr<Font> open(const std::filesystem::path& file);
    Text render(const std::string& text, int pixelSize, bool bold, engine::TextAlign align,
                engine::Color color);

    SDL_Renderer* mRenderer;
    std::unique_ptr<Font> mRegular;
    std::unique_ptr<Font> mBold;  // null: the regular face drawn with a synthetic bold style
    std::unordered_map<std::string, Text> mTexts;
    uint64_t mFrame = 1;
    bool mTtfStarted = false;
};

}  // namespace backends::sdl
