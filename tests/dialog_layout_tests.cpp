// The help dialogs and the About box in pixels: every text wraps inside its box, every box lies
// inside its dialog and every dialog on a 640 x 480 screen.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/WindowCatalog.h"

#include "platform/DialogLayout.h"
#include "platform/Application.h"
#include "resources/Resources.h"

namespace tk {
namespace {

using platform::DialogControl;
using platform::Font;
using platform::kLineHeight;
using platform::Rect;
using platform::WrapAtBlanks;

const Font& font() {
    platform::Application::ensureOffscreen();
    return Font::program();
}

// Every dialog the program can open: each row's help items and the About box.
std::vector<const platform::DialogResource*> dialogsOfTheCatalogue() {
    std::vector<const platform::DialogResource*> dialogs{&AboutDialog()};
    for (const WindowSpec& row : ProgramWindows())
        for (const HelpItem& item : {row.help, row.mainHelp})
            if (item.dialog && std::find(dialogs.begin(), dialogs.end(), &item.dialog()) == dialogs.end())
                dialogs.push_back(&item.dialog());
    return dialogs;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

TEST(DialogLayout, EveryHelpTextFitsItsBoxAndEveryBoxItsDialog) {
    // The window that opens a dialog is 640 x 480 at the top left with its client area below a
    // caption and a menu bar: at most 40 pixels down, since the client area is 440 high. The
    // dialog's own frame and caption need a margin around its client area.
    constexpr int kClientTop = 40, kFrame = 4, kCaption = 24;
    const std::vector<const platform::DialogResource*> dialogs = dialogsOfTheCatalogue();
    // No dialog outside the catalogue's reach, none it reaches left out of the list a name is
    // looked up in.
    EXPECT_EQ(dialogs.size(), AllDialogs().size());
    for (const platform::DialogResource* d : dialogs) EXPECT_EQ(FindDialogOrNull(d->name), d) << d->name;
    for (const platform::DialogResource* d : dialogs) {
        const platform::DialogResource& dialog = *d;
        SCOPED_TRACE(dialog.name);
        const platform::DialogLayout layout = LayOutDialog(dialog, font());
        const Rect client{0, 0, layout.rect.right - layout.rect.left, layout.rect.bottom - layout.rect.top};
        EXPECT_LE(layout.rect.right + kFrame, 640);
        EXPECT_LE(kClientTop + layout.rect.bottom + kFrame, 480);
        EXPECT_GE(kClientTop + layout.rect.top - kCaption - kFrame, 0);
        for (const auto& placed : layout.controls) {
            SCOPED_TRACE(placed.control->text);
            EXPECT_TRUE(inside(placed.rect, client));
            if (placed.control->kind != DialogControl::Kind::Text && placed.control->kind != DialogControl::Kind::CentredText)
                continue;
            const int height = placed.rect.bottom - placed.rect.top, width = placed.rect.right - placed.rect.left;
            EXPECT_LE(static_cast<int>(placed.lines.size()) * kLineHeight, height)
                << placed.lines.size() << " lines, the last \"" << placed.lines.back() << "\"";
            std::string joined;
            for (const std::string& line : placed.lines) {
                EXPECT_LE(font().textWidth(line), width) << line;
                joined += (joined.empty() ? "" : " ") + line;
            }
            EXPECT_EQ(joined, placed.control->text); // nothing lost, nothing added
        }
    }
}

TEST(DialogLayout, TheHorizontalUnitIsAQuarterOfTheUnroundedMeanWidth) {
    int sum = 0;
    for (char c = 'a'; c <= 'z'; ++c) sum += font().glyph(static_cast<unsigned char>(c)).advance;
    for (char c = 'A'; c <= 'Z'; ++c) sum += font().glyph(static_cast<unsigned char>(c)).advance;
    EXPECT_DOUBLE_EQ(font().dialogUnits().x, sum / 208.0);
    EXPECT_DOUBLE_EQ(font().dialogUnits().y, kLineHeight / 8.0);
    // A 9-unit box holds one line, an 18-unit box two.
    const auto& dialog = SkipTableHelpDialog();
    const platform::DialogLayout layout = LayOutDialog(dialog, font());
    EXPECT_EQ(layout.controls[1].rect.bottom - layout.controls[1].rect.top, 18);
    EXPECT_EQ(layout.controls[0].rect.bottom - layout.controls[0].rect.top, 36);
}

TEST(DialogLayout, TextsWrapAtBlanksOnly) {
    const int blank = font().textWidth(" ");
    const int upDn = font().textWidth("use: Up/Dn");
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        // "Up/Dn" does not fit after "use:" and goes whole to the next line.
        {"use: Up/Dn Buttons", upDn - 1, {"use:", "Up/Dn", "Buttons"}},
        {"use: Up/Dn Buttons", upDn, {"use: Up/Dn", "Buttons"}},
        // A word wider than the box stands alone rather than being cut.
        {"a Particularly long", font().textWidth("Particul"), {"a", "Particularly", "long"}},
        // The blanks at a break go; blanks inside a line and before the text stay.
        {"  two  words", font().textWidth("  two") + blank, {"  two", "words"}},
        {"two  words", 1000, {"two  words"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapAtBlanks(font(), c.text, c.width), c.lines) << c.text << " in " << c.width;
}

} // namespace
} // namespace tk
