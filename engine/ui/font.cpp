// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/ui/font.h"

#include <algorithm>
#include <cstring>
#include <atomic>
#include <cmath>
#include <limits>

#include <stb_truetype.h>

#include "engine/platform/asset_file.h"

namespace engine {

namespace {
// Loads TrueType fonts, packs their glyphs into one texture and lays text out in lines. Font wraps
// stb_truetype and remembers glyph indices, advances and kerning in font units, which scaleFor()
// turns into pixels. UiAtlas rasterizes a glyph on its first request, beside a white block and a
// disc for plain shapes, and publish() marks the texture as changed. layoutText() decodes the
// UTF-8, wraps and aligns it, and searches for a smaller size if asked to; it needs only font
// metrics, so no atlas is involved. Glyph positions come out in pixels with y pointing up.
constexpr size_t kMaxFontBytes = 64u << 20;
// Glyphs larger than this are drawn at this size and stretched; nothing needs bigger type.
constexpr int kMaxPixelSize = 400;
constexpr int kCircleDiameter = 128;
constexpr int kWhiteBlock = 4;
}  // namespace

// ---- Font ------------------------------------------------------------------------------------

std::unique_ptr<Font> Font::load(const std::filesystem::path& file, std::string& error) {
    AssetBytes read = readAsset(file, kMaxFontBytes);
    if (!read) {
        error = file.string() + " " + read.error;
        return nullptr;
    }
    if (read.bytes.size() < 12) {
        error = file.string() + " is too small to be a font file";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font);
    // stbtt_fontinfo keeps a pointer into these bytes, so the font has to own them for as long as
    // info_ is used.
    font->data_ = std::move(read.bytes);
    font->info_ = std::make_unique<stbtt_fontinfo>();
    // Index 0 picks the first font of a collection, or the font itself in a plain file; data of
    // neither kind gives a negative offset.
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->info_.get(), font->data_.data(), offset)) {
        error = file.string() + " is not a TrueType font";
        return nullptr;
    }
    // The id is part of the atlas key, so every loaded font needs its own, even when the same file
    // is loaded twice.
    static std::atomic<uint32_t> nextId{1};
    font->id_ = nextId++;
    font->name_ = file.stem().string();
    stbtt_GetFontVMetrics(font->info_.get(), &font->ascent_, &font->descent_, &font->lineGap_);
    // U+FFFD if the font has it, otherwise a question mark. With neither, it stays 0, the font's
    // own missing-glyph shape.
    font->fallbackGlyph_ = font->glyphIndex(0xFFFD);
    if (!font->fallbackGlyph_) font->fallbackGlyph_ = font->glyphIndex('?');
    return font;
}

Font::~Font() = default;

int Font::glyphIndex(char32_t codepoint) const {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    const int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    // A missing character is remembered too, as index 0, so it is looked up in the font only once.
    glyphs_.emplace(codepoint, index);
    return index;
}

// Pixels per font unit: at 32 pixels, a font with 2048 units to the em gives 1/64, so an advance
// of 1024 becomes 16 pixels.
float Font::scaleFor(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize); }

// Stays in font units, so one remembered value serves every pixel size.
int Font::advance(int glyph) const {
    if (auto it = advances_.find(glyph); it != advances_.end()) return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
    advances_.emplace(glyph, advance);
    return advance;
}

int Font::kerning(int left, int right) const {
    // Left glyph in the high half, right glyph in the low half, because the order of a pair
    // matters. Going through uint32_t keeps a sign from spilling into the other half.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(left)) << 32) | static_cast<uint32_t>(right);
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    const int k = stbtt_GetGlyphKernAdvance(info_.get(), left, right);
    kerning_.emplace(key, k);
    return k;
}

// The box is relative to the glyph's origin on the baseline with y pointing down, so y0 is
// negative for whatever rises above the baseline.
void Font::bitmapBox(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const {
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
}

void Font::rasterize(int glyph, float scale, uint8_t* coverage, int width, int height, int stride) const {
    stbtt_MakeGlyphBitmap(info_.get(), coverage, width, height, stride, scale, scale, glyph);
}

// ---- Atlas -----------------------------------------------------------------------------------

UiAtlas::UiAtlas(int size, int maxSize) : size_(size), maxSize_(std::max(size, maxSize)) {
    texture_ = std::make_shared<Texture>();
    texture_->name = "interface atlas";
    reset(size);
}

// Empties the atlas at the given size and places the two fixed shapes again. Every region and
// glyph entry handed out before is void afterwards; generation_ changes so that this can be
// noticed. size_ must be set before allocate() and regionOf(), which both work from it.
void UiAtlas::reset(int size) {
    size_ = size;
    texture_->width = size;
    texture_->height = size;
    texture_->pixels.clear();  // painted when first needed (a run that draws nothing never is)
    painted_ = false;
    cursorX_ = cursorY_ = rowHeight_ = 0;
    glyphs_.clear();
    ++generation_;
    changed_ = true;

    // A white block for plain colour: sampled at its centre, all four neighbours are opaque.
    allocate(kWhiteBlock, kWhiteBlock, whiteAt_);
    whiteUv_ = (glm::vec2(whiteAt_) + glm::vec2(kWhiteBlock / 2)) / float(size_);
    // An anti-aliased disc (one transparent texel of padding around it) for rounded corners.
    allocate(kCircleDiameter + 2, kCircleDiameter + 2, circleAt_);
    // Leaves the padding out: the region covers the disc alone, one texel in from the allocated
    // corner.
    circle_ = regionOf(circleAt_ + glm::ivec2(1), glm::ivec2(kCircleDiameter));
}

void UiAtlas::paint() const {
    // Must run before the first glyph is written after a reset, as it fills the whole texture, and
    // must not run again after that or it would wipe the glyphs.
    if (painted_) return;
    painted_ = true;
    // Transparent white everywhere: one row texel by texel, then row by row.
    auto& pixels = texture_->pixels;
    const size_t row = static_cast<size_t>(size_) * 4;
    pixels.resize(row * static_cast<size_t>(size_));
    for (size_t i = 0; i < row; i += 4) {
        // Colour stays white even where alpha is 0, so filtering at a glyph's edge blends only the
        // alpha and leaves no dark fringe.
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        pixels[i + 3] = 0;
    }
    for (int y = 1; y < size_; ++y) std::memcpy(pixels.data() + row * static_cast<size_t>(y), pixels.data(), row);
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x) pixels[((whiteAt_.y + y) * size_ + whiteAt_.x + x) * 4 + 3] = 255;
    const float radius = kCircleDiameter / 2.0f;
    for (int y = 0; y < kCircleDiameter; ++y) {
        for (int x = 0; x < kCircleDiameter; ++x) {
            const float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            // The edge is a ramp one texel wide: with a radius of 64, a texel centre at distance
            // 63.5 gets 1, at 64 it gets 0.5 and at 64.5 it gets 0.
            const float coverage = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            pixels[((circleAt_.y + 1 + y) * size_ + circleAt_.x + 1 + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(coverage * 255));
        }
    }
}

// Packs boxes left to right in rows, each row as tall as its tallest box. Space is never given
// back one by one; only reset() frees it. On failure `at` is untouched, though the cursor may
// already have moved to a new row.
bool UiAtlas::allocate(int width, int height, glm::ivec2& at) {
    constexpr int kGap = 1;
    if (width > size_ || height > size_) return false;
    if (cursorX_ + width > size_) {
        cursorY_ += rowHeight_ + kGap;
        cursorX_ = 0;
        rowHeight_ = 0;
    }
    if (cursorY_ + height > size_) return false;
    at = {cursorX_, cursorY_};
    cursorX_ += width + kGap;
    rowHeight_ = std::max(rowHeight_, height);
    return true;
}

AtlasRegion UiAtlas::regionOf(glm::ivec2 at, glm::ivec2 size) const {
    return {glm::vec2(at) / float(size_), glm::vec2(at + size) / float(size_)};
}

const AtlasGlyph* UiAtlas::glyph(const Font& font, int glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Font id from bit 40, pixel size in bits 24 to 39, glyph index in the low 24 bits: font 1,
    // size 32, glyph 5 gives 0x10020000005. The size is clamped first, so all oversized requests
    // share one entry.
    const uint64_t key = (static_cast<uint64_t>(font.id()) << 40) | (static_cast<uint64_t>(pixelSize) << 24) |
                         (static_cast<uint64_t>(glyph) & 0xFFFFFF);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    const float scale = font.scaleFor(float(pixelSize));
    int x0, y0, x1, y1;
    font.bitmapBox(glyph, scale, x0, y0, x1, y1);
    AtlasGlyph entry;
    // A glyph without ink, such as a space, takes no room in the atlas, but its empty entry is
    // remembered as well.
    if (x1 > x0 && y1 > y0) {
        const glm::ivec2 bitmap{x1 - x0, y1 - y0};
        const glm::ivec2 padded = bitmap + glm::ivec2(2);  // a transparent texel around, for filtering
        glm::ivec2 at{0};
        if (!allocate(padded.x, padded.y, at)) {
            // Full: start again, bigger while allowed. Everything placed so far moves.
            reset(std::min(size_ * 2, maxSize_));
            // Only a glyph that doesn't fit even beside the fixed shapes in a fresh atlas gets
            // null. At the maximum size the reset just clears the atlas, and glyphs come back as
            // they are asked for.
            if (!allocate(padded.x, padded.y, at)) return nullptr;
        }
        std::vector<uint8_t> coverage(static_cast<size_t>(bitmap.x) * bitmap.y);
        font.rasterize(glyph, scale, coverage.data(), bitmap.x, bitmap.y, bitmap.x);
        // Comes after allocate(), since a reset on the way there leaves the pixels unpainted.
        paint();
        for (int y = 0; y < bitmap.y; ++y)
            for (int x = 0; x < bitmap.x; ++x)
                texture_->pixels[((at.y + 1 + y) * size_ + at.x + 1 + x) * 4 + 3] = coverage[y * bitmap.x + x];
        entry.region = regionOf(at, padded);
        entry.size = padded;
        // Moved by one texel because the region includes the padding; the ink itself still starts
        // at x0, y0.
        entry.offset = {x0 - 1, y0 - 1};
        changed_ = true;
    }
    // Stored last, as a reset above would have cleared it.
    return &glyphs_.emplace(key, entry).first->second;
}

// Raises the version once however many glyphs were added since the last call, and not at all if
// nothing changed.
void UiAtlas::publish() {
    if (!changed_) return;
    paint();
    ++texture_->version;
    changed_ = false;
}

// ---- Text layout -------------------------------------------------------------------------------

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // `minimum` is the smallest code point that needs this many bytes. Anything below it
            // was written longer than necessary and is refused: C0 80 would otherwise decode to 0.
            extra = 1, cp = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, minimum = 0x10000;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Counts the bytes used, lead byte included, so a complete sequence ends with j = extra +
        // 1. For C3 A9 that is 2, and cp becomes 3 * 64 + 0x29 = 0xE9.
        size_t j = 1;
        for (; j <= size_t(extra); ++j) {
            if (i + j >= text.size()) break;
            const auto next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xC0) != 0x80) break;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Cut-off sequences, overlong forms, surrogates and values past the Unicode range each
        // become one U+FFFD. In E2 82 41 the first two bytes are replaced together and the 41 is
        // still read as "A".
        if (j <= size_t(extra) || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            i += j;  // skip the broken sequence up to the byte that broke it
            continue;
        }
        out.push_back(cp);
        i += j;
    }
    return out;
}

float TextLayout::width() const {
    float w = 0;
    for (float lw : lineWidths) w = std::max(w, lw);
    return w;
}

namespace {

struct Item {
    char32_t codepoint;
    int glyph;
    bool space;
};

struct Line {
    std::vector<Item> items;
};

// Lays the text out at one pixel size.
TextLayout layoutAt(const std::u32string& text, const TextSettings& s, int pixelSize) {
    const Font& font = *s.font;
    const float scale = font.scaleFor(float(pixelSize));
    const float areaWidth = s.areaSize.x * s.pixelsPerUnit;
    const float areaHeight = s.areaSize.y * s.pixelsPerUnit;
    // Without wrapping no line is ever too wide, so the code below neither wraps nor splits a
    // word.
    const float maxWidth = s.wrap ? areaWidth : std::numeric_limits<float>::infinity();

    TextLayout out;
    out.pixelSize = pixelSize;
    out.fontSize = pixelSize / s.pixelsPerUnit;

    auto advanceOf = [&](const Item& it) { return font.advance(it.glyph) * scale; };
    auto kernOf = [&](const Item& a, const Item& b) { return font.kerning(a.glyph, b.glyph) * scale; };
    // Width of a line without its trailing spaces.
    auto widthOf = [&](const std::vector<Item>& items) {
        // Trailing spaces mustn't push a word to the next line or shift centred and right-aligned
        // text. A line of spaces alone has width 0.
        size_t end = items.size();
        while (end > 0 && items[end - 1].space) --end;
        float w = 0;
        for (size_t k = 0; k < end; ++k) w += advanceOf(items[k]) + (k > 0 ? kernOf(items[k - 1], items[k]) : 0);
        return w;
    };

    std::vector<Line> lines;
    std::vector<Item> paragraph;
    // Fills lines greedily, word by word, and always adds at least one line, so an empty paragraph
    // keeps its height.
    auto flushParagraph = [&] {
        Line line;
        size_t pos = 0;
        while (pos < paragraph.size()) {
            if (paragraph[pos].space) {
                line.items.push_back(paragraph[pos++]);
                continue;
            }
            size_t end = pos;
            while (end < paragraph.size() && !paragraph[end].space) ++end;
            std::vector<Item> word(paragraph.begin() + long(pos), paragraph.begin() + long(end));
            // Leading spaces alone don't count as content: wrapping there would leave a blank line
            // above the word.
            const bool lineHasWords = std::any_of(line.items.begin(), line.items.end(), [](const Item& it) { return !it.space; });
            // The line is measured together with the new word, so the spaces and kerning between
            // them are included.
            auto joined = line.items;
            joined.insert(joined.end(), word.begin(), word.end());
            if (lineHasWords && widthOf(joined) > maxWidth) {
                while (!line.items.empty() && line.items.back().space) line.items.pop_back();
                lines.push_back(std::move(line));
                line = {};
                joined = word;
            }
            if (widthOf(joined) <= maxWidth) {
                line.items = std::move(joined);
            } else {
                // A word longer than the line: break it between characters.
                out.brokeWord = true;
                for (const Item& it : word) {
                    auto with = line.items;
                    with.push_back(it);
                    // Each line takes at least one character even if the area is narrower than
                    // that. Five characters of 10 pixels in a width of 25 split into 2, 2 and 1.
                    const bool hasGlyphs = std::any_of(line.items.begin(), line.items.end(), [](const Item& i) { return !i.space; });
                    if (hasGlyphs && widthOf(with) > maxWidth) {
                        lines.push_back(std::move(line));
                        line = {};
                        line.items.push_back(it);
                    } else {
                        line.items = std::move(with);
                    }
                }
            }
            pos = end;
        }
        // The last line is still open here. It may hold the tail of a split word, which later
        // words of the paragraph were free to join.
        lines.push_back(std::move(line));
        paragraph.clear();
    };

    if (!text.empty()) {
        for (char32_t cp : text) {
            if (cp == '\n') {
                flushParagraph();
                continue;
            }
            // Dropped so that Windows line ends break a line just once. Tabs have to become spaces
            // before the next check, which discards the remaining control characters.
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            if (cp < 0x20 || cp == 0x7F) continue;
            int glyph = font.glyphIndex(cp);
            if (!glyph && cp != ' ') {
                glyph = font.fallbackGlyph();
                ++out.missingGlyphs;
            }
            paragraph.push_back({cp, glyph, cp == ' '});
        }
        // The text after the last line break is a paragraph too, so "a\n" makes two lines. Empty
        // text skips all this and has no lines.
        flushParagraph();
    }

    const float ascent = font.ascent() * scale;
    const float descent = font.descent() * scale;
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale * s.lineSpacing;
    // Descent is negative, so ascent - descent is the full height of one line. Line spacing counts
    // only between baselines: three lines take two line heights plus one such height.
    out.height = lines.empty() ? 0 : (float(lines.size()) - 1) * lineHeight + (ascent - descent);

    // The nine alignments are read as a 3 by 3 grid, row by row: 5 gives row 1, column 2, the
    // middle right.
    const int anchor = static_cast<int>(s.alignment);
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    // Measured up from the bottom edge of the area. In the middle, an area of 100 and a block of
    // 40 put the top at 70 and the bottom at 30.
    const float blockTop = row == 0 ? areaHeight : row == 1 ? (areaHeight + out.height) / 2 : out.height;

    for (size_t n = 0; n < lines.size(); ++n) {
        const auto& items = lines[n].items;
        const float lineWidth = widthOf(items);
        out.lineWidths.push_back(lineWidth);
        float x = column == 0 ? 0 : column == 1 ? (areaWidth - lineWidth) / 2 : areaWidth - lineWidth;
        const float baseline = blockTop - ascent - float(n) * lineHeight;
        for (size_t k = 0; k < items.size(); ++k) {
            // Kerning shifts the pen before the glyph is placed, the advance after it. Spaces move
            // the pen but yield no glyph.
            if (k > 0) x += kernOf(items[k - 1], items[k]);
            if (!items[k].space) out.glyphs.push_back({items[k].codepoint, items[k].glyph, {x, baseline}, int(n)});
            x += advanceOf(items[k]);
        }
    }
    return out;
}

bool fits(const TextLayout& layout, const TextSettings& s) {
    // Half a pixel of tolerance, so rounding doesn't reject text that fills its area exactly.
    constexpr float kSlack = 0.5f;
    // A word split between characters ("Achieve / ments") only fits when nothing smaller may.
    return layout.height <= s.areaSize.y * s.pixelsPerUnit + kSlack &&
           layout.width() <= s.areaSize.x * s.pixelsPerUnit + kSlack && !layout.brokeWord;
}

}  // namespace

TextLayout layoutText(std::string_view text, const TextSettings& s) {
    // The comparison is negated so that a NaN scale also gives an empty layout.
    if (!s.font || !(s.pixelsPerUnit > 0)) return {};
    const std::u32string codepoints = decodeUtf8(text);
    const int largest = std::clamp(int(std::lround(s.fontSize * s.pixelsPerUnit)), 1, kMaxPixelSize);
    TextLayout best = layoutAt(codepoints, s, largest);
    if (!s.bestFit || fits(best, s)) return best;

    // The largest size that fits, found by halving the range (fitting only gets easier as type shrinks).
    int low = std::clamp(int(std::lround(s.minFontSize * s.pixelsPerUnit)), 1, largest);
    // The largest size has already failed. If it equals the smallest, the range is empty and the
    // loop is skipped.
    int high = largest - 1;
    best = layoutAt(codepoints, s, low);
    // Not even the smallest size fits, so its layout is returned as it is, overflowing or with a
    // split word.
    if (!fits(best, s)) return best;
    // Throughout, `best` is the layout at size `low` and fits, while every size above `high` is
    // ruled out.
    while (low < high) {
        // Rounds up so that the range always shrinks: with 10 and 11 left it tries 11, where
        // rounding down would try 10 forever.
        const int mid = (low + high + 1) / 2;
        TextLayout attempt = layoutAt(codepoints, s, mid);
        if (fits(attempt, s)) {
            low = mid;
            best = std::move(attempt);
        } else {
            high = mid - 1;
        }
    }
    return best;
}

}  // namespace engine
