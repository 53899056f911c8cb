#include "platform/Font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tk::platform {

namespace {

bool hasValue(FcPattern* pattern, const char* object, const char* wanted) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(value), wanted) == 0) return true;
    return false;
}

// The file of the pinned face as fontconfig knows it, or "" when it is not installed. Fontconfig
// always answers with its nearest face, so the answer counts only when it has our family and style.
std::string findFontFile() {
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(kFontStyle));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (hasValue(match, FC_FAMILY, kFontFamily) && hasValue(match, FC_STYLE, kFontStyle) &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

// Qt picks the face itself from the fonts fontconfig lists, by family, weight and width, as for
// any widget. Registering the file fontconfig names for the pinned face once more (as an
// application font of the same family) changed nothing of that pick, and the two look-ups cost
// a twentieth of the start-up's work; only the missing face is worth a word, once.
QFont makeQFont() {
    static const QString family = [] {
        const QString pinned = QString::fromLatin1(kFontFamily);
        if (!QFontDatabase::styles(pinned).contains(QString::fromLatin1(kFontStyle)))
            std::fprintf(stderr,
                         "The font %s %s is not installed (Debian package fonts-dejavu-extra); text is drawn "
                         "in a substitute and may not fit its frames.\n",
                         kFontFamily, kFontStyle);
        return pinned;
    }();
    QFont f(family);
    f.setPixelSize(kFontPixelSize);
    f.setBold(true);
    f.setStretch(QFont::SemiCondensed);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias | QFont::NoFontMerging));
    return f;
}

} // namespace

const Font& Font::program() {
    static const Font font;
    return font;
}

Font::Font() {
    const QFont qfont = makeQFont();
    family_ = QFontInfo(qfont).family().toStdString();
    file_ = findFontFile();
    const QFontMetrics metrics(qfont);
    // Centre the font's own height in the line box.
    const int baseline = metrics.ascent() + (kLineHeight - metrics.height()) / 2;
    constexpr int kMargin = 4;
    for (int c = 32; c < 256; ++c) {
        if (c >= 127 && c < 160) continue;
        const QChar ch(static_cast<char16_t>(c));
        Glyph& g = glyphs_[static_cast<std::size_t>(c)];
        g.advance = metrics.horizontalAdvance(ch);
        g.originX = kMargin;
        g.width = g.advance + 2 * kMargin;
        QImage image(g.width, kLineHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setFont(qfont);
            painter.setPen(Qt::black);
            painter.drawText(kMargin, baseline, QString(ch));
        }
        g.mask.assign(static_cast<std::size_t>(g.width * kLineHeight), 0);
        for (int y = 0; y < kLineHeight; ++y)
            for (int x = 0; x < g.width; ++x)
                g.mask[static_cast<std::size_t>(y * g.width + x)] = qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        makeRowBits(g);
    }
    for (int c = 0; c < 32; ++c) glyphs_[static_cast<std::size_t>(c)] = glyphs_[' '];
    int sum = 0;
    for (char c = 'a'; c <= 'z'; ++c) sum += glyphs_[static_cast<unsigned char>(c)].advance;
    for (char c = 'A'; c <= 'Z'; ++c) sum += glyphs_[static_cast<unsigned char>(c)].advance;
    dialogUnits_ = {sum / 52.0 / 4.0, kLineHeight / 8.0};
}

void makeRowBits(Glyph& glyph) {
    int first = glyph.width, last = -1, top = kLineHeight, bottom = 0;
    for (int y = 0; y < kLineHeight; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.lit(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
                top = std::min(top, y);
                bottom = y + 1;
            }
    glyph.rowBits.fill(0);
    if (last < first) {
        glyph.inkX = glyph.inkWidth = glyph.inkTop = glyph.inkBottom = 0;
        return;
    }
    glyph.inkTop = top;
    glyph.inkBottom = bottom;
    // A 13-pixel face never comes near; a substitute font that did would otherwise draw wrongly.
    if (last - first >= 64) throw std::runtime_error("a glyph of the program font is wider than 64 pixels");
    glyph.inkX = first - glyph.originX;
    glyph.inkWidth = last - first + 1;
    for (int y = 0; y < kLineHeight; ++y)
        for (int x = first; x <= last; ++x)
            if (glyph.lit(x, y)) glyph.rowBits[static_cast<std::size_t>(y)] |= std::uint64_t{1} << (x - first);
}

int Font::textWidth(std::string_view text) const {
    int w = 0;
    for (unsigned char c : text) w += glyphs_[c].advance;
    return w;
}

// For the widgets that Qt draws itself (buttons, menus, dialogs), the same face and size.
QFont programQFont() { return makeQFont(); }

} // namespace tk::platform

#if defined(__SANITIZE_ADDRESS__)
// The font libraries under Qt keep one-time caches until the process ends; LeakSanitizer would
// report them in every program of the sanitizer build. Our own allocations stay checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libfreetype.so\nleak:libglib-2.0.so\n";
}
#endif
