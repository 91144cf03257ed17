// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Fonts (TrueType through stb_truetype), the interface's texture atlas, and text layout.
//
// Glyphs are rasterised on demand at the pixel size they are drawn at, so text stays sharp at every
// canvas scale. The atlas also holds a white block (plain colour) and an anti-aliased circle
// (rounded corners), so a panel of shapes and text is one texture and usually one draw call.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

struct stbtt_fontinfo;

namespace engine {

class Font {
public:
    // Reads a .ttf file; on failure returns null and says why in `error`.
    static std::unique_ptr<Font> load(const std::filesystem::path& file, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    uint32_t id() const { return id_; }
    // Glyph index of a character, or 0 when the font has none.
    int glyphIndex(char32_t codepoint) const;
    // Drawn for characters the font lacks: the replacement character, or '?'.
    int fallbackGlyph() const { return fallbackGlyph_; }

    // Font units → pixels for a font size of `pixelSize` pixels per em.
    float scaleFor(float pixelSize) const;
    int ascent() const { return ascent_; }    // font units, above the baseline
    int descent() const { return descent_; }  // font units, below the baseline (negative)
    int lineGap() const { return lineGap_; }
    int advance(int glyph) const;  // font units
    int kerning(int left, int right) const;
    // Bitmap box of a glyph at `scale`, y down from the baseline.
    void bitmapBox(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const;
    void rasterize(int glyph, float scale, uint8_t* coverage, int width, int height, int stride) const;

private:
    Font() = default;
    std::string name_;
    uint32_t id_ = 0;
    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int fallbackGlyph_ = 0;
    mutable std::unordered_map<char32_t, int> glyphs_;
    mutable std::unordered_map<int, int> advances_;
    mutable std::unordered_map<uint64_t, int> kerning_;
};

// Where a picture lies in the atlas: texture coordinates of its top-left and bottom-right.
struct AtlasRegion {
    glm::vec2 uvTopLeft{0};
    glm::vec2 uvBottomRight{0};
};

struct AtlasGlyph {
    AtlasRegion region;
    glm::ivec2 size{0};    // bitmap size in pixels, padding included; 0 for blank glyphs (space)
    glm::ivec2 offset{0};  // bitmap's top-left from the pen position on the baseline, y down
};

class UiAtlas {
public:
    explicit UiAtlas(int size = 512, int maxSize = 2048);

    // The atlas's pixels are painted the first time anything asks for them.
    const TextureRef& texture() const {
        paint();
        return texture_;
    }
    glm::vec2 whiteUv() const { return whiteUv_; }
    const AtlasRegion& circle() const { return circle_; }
    // A glyph at a pixel size, rasterised on first use; null when it cannot be placed.
    const AtlasGlyph* glyph(const Font& font, int glyph, int pixelSize);
    // Changes whenever earlier regions become invalid (the atlas was cleared or grown).
    uint32_t generation() const { return generation_; }
    int size() const { return size_; }
    size_t glyphCount() const { return glyphs_.size(); }
    // Bumps the texture's version when pixels changed, so the renderer uploads them once.
    void publish();

private:
    void reset(int size);
    // The background, the white block and the disc, once after each reset.
    void paint() const;
    bool allocate(int width, int height, glm::ivec2& at);
    AtlasRegion regionOf(glm::ivec2 at, glm::ivec2 size) const;

    TextureRef texture_;
    int size_;
    int maxSize_;
    int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
    glm::vec2 whiteUv_{0};
    glm::ivec2 whiteAt_{0}, circleAt_{0};
    mutable bool painted_ = false;
    AtlasRegion circle_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    uint32_t generation_ = 1;
    bool changed_ = true;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    const Font* font = nullptr;
    float fontSize = 32;       // canvas units
    float minFontSize = 10;    // bestFit never goes below this
    float pixelsPerUnit = 1;   // the canvas scale
    glm::vec2 areaSize{0};     // the rectangle, canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    float lineSpacing = 1;
};

struct LaidGlyph {
    char32_t codepoint = 0;
    int glyph = 0;
    glm::vec2 pen{0};  // pen position on the baseline, pixels from the area's bottom-left
    int line = 0;
};

struct TextLayout {
    int pixelSize = 0;               // the size glyphs are drawn at
    float fontSize = 0;              // canvas units (smaller than asked when bestFit shrank it)
    std::vector<LaidGlyph> glyphs;   // visible characters (no spaces or line breaks)
    std::vector<float> lineWidths;   // pixels
    float height = 0;                // pixels, of the whole block of lines
    int missingGlyphs = 0;           // characters drawn with the fallback glyph
    bool brokeWord = false;          // a word too long for a line was split between characters
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
    float width() const;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
TextLayout layoutText(std::string_view text, const TextSettings& settings);

}  // namespace engine
