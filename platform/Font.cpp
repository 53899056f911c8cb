#include "platform/Font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace tk::platform {

namespace {

QFont makeQFont(QString* familyOut) {
    static QString family;
    if (family.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(TK_FONT_FILE));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
        family = families.isEmpty() ? QString::fromLatin1(kFontFamily) : families.first();
    }
    if (familyOut) *familyOut = family;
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
    QString family;
    const QFont qfont = makeQFont(&family);
    family_ = family.toStdString();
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
        for (int y = 0; y < kLineHeight; ++y)
            for (int x = 0; x < g.width;) {
                if (!g.lit(x, y)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < g.width && g.lit(x, y)) ++x;
                g.spans.push_back({static_cast<std::int8_t>(y), static_cast<std::int8_t>(start - g.originX),
                                   static_cast<std::int8_t>(x - start)});
            }
    }
    for (int c = 0; c < 32; ++c) glyphs_[static_cast<std::size_t>(c)] = glyphs_[' '];
    int sum = 0;
    for (char c = 'a'; c <= 'z'; ++c) sum += glyphs_[static_cast<unsigned char>(c)].advance;
    for (char c = 'A'; c <= 'Z'; ++c) sum += glyphs_[static_cast<unsigned char>(c)].advance;
    dialogUnits_ = {sum / 52.0 / 4.0, kLineHeight / 8.0};
}

int Font::textWidth(std::string_view text) const {
    int w = 0;
    for (unsigned char c : text) w += glyphs_[c].advance;
    return w;
}

// For the widgets that Qt draws itself (buttons, menus, dialogs), the same face and size.
QFont programQFont() { return makeQFont(nullptr); }

} // namespace tk::platform

#if defined(__SANITIZE_ADDRESS__)
// The font libraries under Qt keep one-time caches until the process ends; LeakSanitizer would
// report them in every program of the sanitizer build. Our own allocations stay checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libfreetype.so\nleak:libglib-2.0.so\n";
}
#endif
