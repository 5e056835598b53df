/*
 * Turns strings into SDL textures through SDL2_ttf and keeps them for reuse. The constructor opens
 * the faces that findFonts located, get() looks a text up and has render() make it on a miss, and
 * endFrame() evicts and advances the frame counter that get() stamps on entries. Without a regular
 * face get() returns null, which keeps render() from using a missing font. The cache owns its
 * fonts and textures but borrows the renderer, which must outlive it.
 */
#include "backends/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/draw_call.h"
#include "engine/log/log.h"

namespace backends::sdl {

namespace {

constexpr const char* REGULAR_FILE = "DejaVuSans.ttf";
constexpr const char* BOLD_FILE = "DejaVuSans-Bold.ttf";

std::vector<std::filesystem::path> fontFolders(const std::optional<std::filesystem::path>& assets) {
    std::vector<std::filesystem::path> folders;
    if (assets) folders.push_back(*assets / "fonts");
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    folders.emplace_back("/usr/share/fonts/dejavu");
    folders.emplace_back("/usr/share/fonts/TTF");
    return folders;
}

// The first folder holding the file wins. The error_code overload makes an unreadable folder count
// as a miss instead of throwing.
std::optional<std::filesystem::path> findIn(const std::vector<std::filesystem::path>& folders,
                                            const char* file) {
    std::error_code ec;
    for (const auto& f : folders)
        if (std::filesystem::is_regular_file(f / file, ec)) return f / file;
    return std::nullopt;
}

uint8_t channel(float v) {
    // Clamping first keeps the cast within 0 to 255; 0.5 gives 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

FontFiles findFonts(const std::optional<std::filesystem::path>& assetFolder) {
    auto folders = fontFolders(assetFolder);
    return {findIn(folders, REGULAR_FILE), findIn(folders, BOLD_FILE)};
}

std::unique_ptr<TextCache::Font> TextCache::open(const std::filesystem::path& file) {
    auto f = std::make_unique<Font>();
    // Only a starting size: render() resizes the font whenever another is asked for.
    f->size = 24;
    f->font = TTF_OpenFont(file.c_str(), f->size);
    if (!f->font) {
        engine::logError("Could not open font " + file.string() + ": " + TTF_GetError());
        return nullptr;
    }
    return f;
}

TextCache::TextCache(SDL_Renderer* renderer, const FontFiles& files) : mRenderer(renderer) {
    // SDL2_ttf counts its starts, so every cache starts and stops it once.
    mTtfStarted = TTF_Init() == 0;
    if (!mTtfStarted) {
        engine::logError(std::string("Could not start SDL2_ttf: ") + TTF_GetError() + "; text is not drawn");
        return;
    }
    if (files.regular) mRegular = open(*files.regular);
    if (!mRegular) {
        engine::logError("No usable DejaVu Sans font (install fonts-dejavu-core, or put " +
                         std::string(REGULAR_FILE) + " in the assets' fonts folder); text is not drawn");
        return;
    }
    if (files.bold) mBold = open(*files.bold);
}

TextCache::~TextCache() {
    for (auto& [key, t] : mTexts)
        if (t.texture) SDL_DestroyTexture(t.texture);
    mTexts.clear();
    // Font has no destructor, so its handle is closed here, before TTF_Quit() shuts the library
    // down.
    for (Font* f : {mRegular.get(), mBold.get()})
        if (f && f->font) TTF_CloseFont(f->font);
    mRegular.reset();
    mBold.reset();
    if (mTtfStarted) TTF_Quit();
}

TextCache::Text TextCache::render(const std::string& text, int pixelSize, bool bold, engine::TextAlign align,
                                  engine::Color color) {
    Font& f = bold && mBold ? *mBold : *mRegular;
    if (f.size != pixelSize) {
        TTF_SetFontSize(f.font, pixelSize);
        f.size = pixelSize;
    }
    // Set on every call because the regular face serves both weights when there is no bold one,
    // and a style stays on the font until changed.
    TTF_SetFontStyle(f.font, bold && !mBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(f.font, align == engine::TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                    : align == engine::TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color c{channel(color.r), channel(color.g), channel(color.b), 255};
    // Wrap length 0: lines break only at '\n'.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f.font, text.c_str(), c, 0);
    Text t;
    if (!surface) {
        engine::logWarn("Could not draw text \"" + text + "\": " + TTF_GetError());
        return t;
    }
    t.texture = SDL_CreateTextureFromSurface(mRenderer, surface);
    t.id = nextTextureId();
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return t;
}

const TextCache::Text* TextCache::get(const std::string& text, int pixelSize, bool bold,
                                      engine::TextAlign align, engine::Color color) {
    if (!mRegular || text.empty() || pixelSize < 1) return nullptr;
    // Sizes above the cap share one entry: 500 and 600 are both rendered and keyed as 400.
    pixelSize = std::min(pixelSize, MAX_PIXEL_SIZE);
    std::string key = text;
    key += '\0';
    key += std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    key += static_cast<char>('0' + static_cast<int>(align));
    // Colours enter the key as the rounded bytes render() uses, so two that round alike share a
    // texture.
    for (uint8_t ch : {channel(color.r), channel(color.g), channel(color.b)}) key += static_cast<char>(ch);
    auto it = mTexts.find(key);
    // A failed render is stored too, with a null texture, so it is not retried and logged again on
    // every call while the entry lasts.
    if (it == mTexts.end())
        it = mTexts.emplace(std::move(key), render(text, pixelSize, bold, align, color)).first;
    it->second.lastUsed = mFrame;
    return it->second.texture ? &it->second : nullptr;
}

void TextCache::endFrame() {
    if (mTexts.size() > MAX_ENTRIES) {
        std::erase_if(mTexts, [this](auto& entry) {
            // Entries used this frame stay even above the limit: of 300 texts with 290 just
            // fetched, 10 go. The comparison needs the counter as get() saw it, so the increment
            // comes last.
            if (entry.second.lastUsed == mFrame) return false;
            if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    }
    ++mFrame;
}

}  // namespace backends::sdl
