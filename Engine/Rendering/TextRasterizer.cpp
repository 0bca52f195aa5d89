// Text layout and rasterisation with SDL2_ttf.
#include "Engine/Rendering/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Rendering/FontLibrary.h"
#include "Engine/Rendering/RichText.h"

namespace Engine {
namespace {

// Turns a text block into one RGBA picture and its placement in layout units. Tokenize cuts the
// rich-text runs into measured pieces, Rasterize packs these into lines, and once the line heights
// are known it sizes the texture and draws piece by piece, each outline before its glyphs. Lines
// hold pointers into the token list, which must therefore outlive them unchanged. The font
// library's lock is held from tokenizing to the last glyph, since the tokens carry raw font
// pointers.
constexpr int kMaxTextureSide = 4096;

// A stretch of spaces, a stretch of other characters, or one newline, in a single font and colour.
// A word whose style changes midway becomes several tokens.
struct Token {
    std::string text;
    // May be null; the token then has width 0 and is skipped when drawing.
    TTF_Font* font = nullptr;
    Pixel color;
    bool space = false;
    bool newline = false;
    // Spaces and newlines advance this index too, so they use up maxVisibleCharacters like other
    // letters.
    int firstLetter = 0;              // index of its first letter in the whole text
    int letters = 0;
    int width = 0;
};

// A token with its offset in pixels from the start of its line, before alignment.
struct Placed {
    const Token* token;
    int x;
};

struct Line {
    std::vector<Placed> tokens;
    int width = 0;
    int ascent = 0;
    int height = 0;
};

FontStyle StyleOf(const TextRun& run) {
    if (run.bold && run.italic) return FontStyle::BoldItalic;
    if (run.bold) return FontStyle::Bold;
    if (run.italic) return FontStyle::Italic;
    return FontStyle::Regular;
}

// Splits each run at newlines and at changes between spaces and other characters, numbering
// letters across runs.
std::vector<Token> Tokenize(const TextBlock& block, float pixelsPerUnit) {
    std::vector<Token> tokens;
    int letter = 0;
    for (const TextRun& run : RichText::Parse(block.text, block.richText)) {
        // A run's own size replaces the block's, and the scale applies to either: block size 2
        // with scale 1.5 gives 3.
        float size = (run.size ? *run.size : block.fontSize) * run.sizeScale;
        TTF_Font* font = FontLibrary::Shared().Get(StyleOf(run), std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit))));
        // Alpha is fixed at 1 here, so blocks differing only in their colour's alpha can share a
        // cached picture.
        Pixel color = run.color ? Pixel::From(*run.color) : Pixel::From(Color(block.color.r, block.color.g, block.color.b, 1.0f));
        std::size_t i = 0;
        while (i < run.text.size()) {
            Token t;
            t.font = font;
            t.color = color;
            char c = run.text[i];
            if (c == '\n') {
                t.newline = true;
                t.text = "\n";
                ++i;
            } else {
                // Comparing single bytes is enough in UTF-8: neither a space nor a newline byte
                // occurs inside a multi-byte character.
                t.space = c == ' ';
                std::size_t j = i;
                while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == t.space) ++j;
                t.text = run.text.substr(i, j - i);
                i = j;
            }
            t.letters = RichText::CodePoints(t.text);
            t.firstLetter = letter;
            letter += t.letters;
            if (font && !t.newline) {
                int w = 0, h = 0;
                if (TTF_SizeUTF8(font, t.text.c_str(), &w, &h) == 0) t.width = w;
            }
            tokens.push_back(std::move(t));
        }
    }
    return tokens;
}

// Copies src onto dst at (x, y), keeping at each pixel the more opaque of the two (glyphs of
// neighbouring pieces never darken each other's edges).
void Composite(Texture& dst, SDL_Surface* src, int x, int y) {
    // RGBA32 stores the bytes as R, G, B, A on either byte order, so p[3] below is alpha.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int sy = 0; sy < rgba->h; ++sy)
        for (int sx = 0; sx < rgba->w; ++sx) {
            // Rows are stepped by pitch, in bytes, because a surface may pad them beyond 4 ×
            // width.
            const uint8_t* p = pixels + sy * rgba->pitch + sx * 4;
            if (p[3] == 0) continue;
            Pixel existing = dst.GetPixel(x + sx, y + sy);
            if (p[3] > existing.a) dst.SetPixel(x + sx, y + sy, Pixel{p[0], p[1], p[2], p[3]});
        }
    SDL_FreeSurface(rgba);
}

// Lays src over dst at (x, y) by its alpha (a glyph over its outline).
void Over(Texture& dst, SDL_Surface* src, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int sy = 0; sy < rgba->h; ++sy)
        for (int sx = 0; sx < rgba->w; ++sx) {
            const uint8_t* p = pixels + sy * rgba->pitch + sx * 4;
            if (p[3] == 0) continue;
            const Pixel d = dst.GetPixel(x + sx, y + sy);
            // Colours are not premultiplied, hence the division by the resulting alpha. With a =
            // 128 over an opaque pixel, da = 127 and out = 255; red 200 over 0 gives 200 × 128 /
            // 255 = 100.
            const int a = p[3], da = d.a * (255 - a) / 255, out = a + da;
            auto mix = [&](int s, int t) { return static_cast<uint8_t>(out > 0 ? (s * a + t * da) / out : 0); };
            dst.SetPixel(x + sx, y + sy, Pixel{mix(p[0], d.r), mix(p[1], d.g), mix(p[2], d.b), static_cast<uint8_t>(out)});
        }
    SDL_FreeSurface(rgba);
}

// The glyphs of `part` in the outline's colour at every offset within `radius` pixels, keeping
// the most opaque at each pixel.
void Outline(Texture& dst, TTF_Font* font, const std::string& part, Pixel color, int radius, int x, int y) {
    // Rendered in white because only the alpha is read; the outline's colour is put in per pixel.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, part.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // The added radius rounds the pen less harshly: radius 1 keeps its diagonals (2 <= 2),
            // while radius 2 drops just its four corners (8 > 6).
            if (dx * dx + dy * dy > radius * radius + radius) continue; // a round pen
            for (int sy = 0; sy < rgba->h; ++sy)
                for (int sx = 0; sx < rgba->w; ++sx) {
                    const uint8_t coverage = pixels[sy * rgba->pitch + sx * 4 + 3];
                    if (coverage == 0) continue;
                    const auto a = static_cast<uint8_t>(coverage * color.a / 255);
                    const int px = x + sx + dx, py = y + sy + dy;
                    // Taking the maximum instead of blending keeps a translucent outline even
                    // where many shifted copies overlap.
                    if (a > dst.GetPixel(px, py).a) dst.SetPixel(px, py, Pixel{color.r, color.g, color.b, a});
                }
        }
    SDL_FreeSurface(rgba);
}

} // namespace

std::optional<RasterizedText> TextRasterizer::Rasterize(const TextBlock& block, float pixelsPerUnit) {
    // The negated test also refuses a NaN scale, such as the cache's 0 / 0 for font size 0. A
    // negative maxVisibleCharacters passes and means no limit.
    if (block.text.empty() || block.maxVisibleCharacters == 0 || !(pixelsPerUnit > 0)) return std::nullopt;
    if (block.fontSize * pixelsPerUnit < 1.0f) return std::nullopt;
    auto lock = FontLibrary::Lock();
    std::vector<Token> tokens = Tokenize(block, pixelsPerUnit);
    TTF_Font* baseFont = FontLibrary::Shared().Get(FontStyle::Regular, std::max(1, static_cast<int>(std::lround(block.fontSize * pixelsPerUnit))));
    if (!baseFont) return std::nullopt;

    const bool boxed = block.box.x > 0 && block.box.y > 0;
    // Rounded down so that wrapped lines stay within the box; 0 turns wrapping off.
    const int wrapWidth = boxed && block.wrap ? static_cast<int>(std::floor(block.box.x * pixelsPerUnit)) : 0;
    const float spacing = block.lineSpacing > 0 ? block.lineSpacing : 1.0f;

    // There is at least one line from the start, so lines.back() is valid even without tokens.
    std::vector<Line> lines(1);
    // A line is broken only once it holds a word; a word wider than the box thus stays on its line
    // instead of leaving an empty one behind.
    bool lineHasWord = false;
    for (const Token& t : tokens) {
        if (t.newline) {
            lines.emplace_back();
            lineHasWord = false;
            continue;
        }
        Line* line = &lines.back();
        // With a wrap width of 100, a line at 60 takes a word of 40 but sends one of 41 to the
        // next line.
        if (!t.space && wrapWidth > 0 && lineHasWord && line->width + t.width > wrapWidth) {
            // Trailing spaces of the broken line take no room.
            while (!line->tokens.empty() && line->tokens.back().token->space) {
                line->width -= line->tokens.back().token->width;
                line->tokens.pop_back();
            }
            lines.emplace_back();
            line = &lines.back();
            lineHasWord = false;
        }
        // A wrap is followed at once by its word, so this catches spaces after a newline; the
        // first line keeps its leading spaces.
        if (t.space && !lineHasWord && lines.size() > 1 && line->tokens.empty()) continue; // no leading space after a break
        line->tokens.push_back({&t, line->width});
        line->width += t.width;
        if (!t.space) lineHasWord = true;
    }
    for (Line& line : lines) {
        // Starting from the base font gives empty lines a height and stops small text from
        // shrinking a line below it.
        TTF_Font* tallest = baseFont;
        for (const Placed& p : line.tokens)
            if (p.token->font && TTF_FontLineSkip(p.token->font) > TTF_FontLineSkip(tallest)) tallest = p.token->font;
        line.ascent = TTF_FontAscent(tallest);
        // Checked separately, as the font with the largest line skip need not have the largest
        // ascent.
        for (const Placed& p : line.tokens)
            if (p.token->font) line.ascent = std::max(line.ascent, TTF_FontAscent(p.token->font));
        line.height = static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(tallest)) * spacing));
    }
    // The last line keeps its full font height, whatever the spacing.
    lines.back().height = std::max(lines.back().height, TTF_FontHeight(baseFont));

    int textWidth = 0, textHeight = 0;
    for (const Line& line : lines) {
        textWidth = std::max(textWidth, line.width);
        textHeight += line.height;
    }
    const int boxWidth = boxed ? static_cast<int>(std::lround(block.box.x * pixelsPerUnit)) : 0;
    // The outline's band lies round the text, on a margin of its own.
    const int outline = block.outlineWidth > 0 && block.outlineColor.a > 0
                            ? std::clamp(static_cast<int>(std::lround(block.outlineWidth * pixelsPerUnit)), 1, 8)
                            : 0;
    const Pixel outlineColor = Pixel::From(block.outlineColor);
    // The picture is at least as wide as the box, so lines can be aligned inside it. The limit
    // leaves room for the band: with an outline of 8 the inner width stops at 4080, and the whole
    // at 4096.
    const int innerWidth = std::clamp(std::max(textWidth, boxWidth), 1, kMaxTextureSide - 2 * outline);
    const int width = innerWidth + 2 * outline;
    const int height = std::clamp(textHeight, 1, kMaxTextureSide - 2 * outline) + 2 * outline;
    const float alignX = AnchorX(block.alignment);

    auto texture = std::make_shared<Texture>("Text", width, height);
    bool inked = false;
    int y = 0;
    for (const Line& line : lines) {
        // Shares out the free width: 100 inside, a line of 60 and centre alignment (0.5) start it
        // at 20.
        int lineX = outline + static_cast<int>(std::lround(static_cast<float>(innerWidth - line.width) * alignX));
        for (const Placed& p : line.tokens) {
            const Token& t = *p.token;
            if (t.space || !t.font) continue;
            // With a limit of 7, a token of 4 letters starting at index 5 shows 2. Layout has
            // already used the full text, so raising the limit reveals letters without moving
            // others.
            int shown = block.maxVisibleCharacters < 0 ? t.letters : std::clamp(block.maxVisibleCharacters - t.firstLetter, 0, t.letters);
            if (shown == 0) continue;
            std::string part = t.text.substr(0, RichText::BytesOfCodePoints(t.text, shown));
            // Puts fonts of different sizes on one baseline: with a line ascent of 30, a font of
            // ascent 20 is drawn 10 pixels lower.
            const int gx = lineX + p.x, gy = outline + y + line.ascent - TTF_FontAscent(t.font);
            if (outline > 0) Outline(*texture, t.font, part, outlineColor, outline, gx, gy);
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(t.font, part.c_str(), SDL_Color{t.color.r, t.color.g, t.color.b, t.color.a});
            if (!glyphs) continue;
            if (outline > 0) Over(*texture, glyphs, gx, gy);
            else Composite(*texture, glyphs, gx, gy);
            SDL_FreeSurface(glyphs);
            inked = true;
        }
        y += line.height;
    }
    // Text of spaces alone, or with no glyphs rendered, yields no picture.
    if (!inked) return std::nullopt;

    RasterizedText out;
    out.texture = texture;
    // Measured without the outline's margin, so switching an outline on does not shift the text.
    const float w = static_cast<float>(width - 2 * outline) / pixelsPerUnit;
    const float h = static_cast<float>(height - 2 * outline) / pixelsPerUnit;
    const float alignY = AnchorY(block.alignment); // 1 upper, 0 lower
    if (boxed) {
        // Inside the box from its bottom-left; a line wider than the box overflows by alignment.
        out.left = (block.box.x - w) * alignX;
        // Y points up. In a box 10 high, text of height 4 has its top at 10 for upper, 7 for
        // middle and 4 for lower alignment.
        out.top = block.box.y - (block.box.y - h) * (1.0f - alignY);
    } else {
        // Without a box the anchor point is the origin: centred text 8 wide starts at -4, and
        // lower alignment puts the top at h.
        out.left = -w * alignX;
        out.top = h * (1.0f - alignY);
    }
    const float margin = static_cast<float>(outline) / pixelsPerUnit;
    // Grows the rectangle by the band on each side, matching the texture's full size.
    out.left -= margin;
    out.top += margin;
    out.right = out.left + w + 2.0f * margin;
    out.bottom = out.top - h - 2.0f * margin;
    return out;
}

} // namespace Engine
