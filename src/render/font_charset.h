#pragma once
// The characters the interface writes: Latin with its accents, Cyrillic, and a few signs. The
// font atlas rasterises exactly these, and the browser build cuts its font file down to them,
// reading the ranges from this file, so keep each range as one {0x..., 0x...} pair.
namespace outpost::render {

struct CodepointRange {
    char32_t first, last;  // both included
};

inline constexpr CodepointRange kInterfaceCharset[] = {
    {0x0020, 0x007E},  // ASCII
    {0x00A0, 0x00FF},  // Latin-1 (accents, the multiplication sign)
    {0x0400, 0x045F},  // Cyrillic
    {0x2013, 0x2014},  // en and em dash
    {0x2022, 0x2022},  // bullet
    {0x2026, 0x2026},  // ellipsis
    {0x2190, 0x2193},  // arrows
    {0x221E, 0x221E},  // infinity
    {0x2605, 0x2605},  // star
    {0x2665, 0x2665},  // heart
    {0xFFFD, 0xFFFD},  // the replacement character malformed text decodes to
};

}  // namespace outpost::render
