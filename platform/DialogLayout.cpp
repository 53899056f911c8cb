#include "platform/DialogLayout.h"

#include <algorithm>
#include <cmath>

namespace tk::platform {

std::vector<std::string> WrapAtBlanks(const Font& font, std::string_view text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t wordStart = text.find_first_not_of(' ', pos);
        if (wordStart == std::string_view::npos) break;
        std::size_t wordEnd = text.find(' ', wordStart);
        if (wordEnd == std::string_view::npos) wordEnd = text.size();
        // The blanks before the word stay with it while it shares the line.
        const std::string_view withBlanks = text.substr(pos, wordEnd - pos);
        const std::string_view word = text.substr(wordStart, wordEnd - wordStart);
        if (line.empty())
            line.assign(lines.empty() ? withBlanks : word); // a text's own leading blanks are kept
        else if (font.textWidth(line) + font.textWidth(withBlanks) <= width)
            line.append(withBlanks);
        else {
            lines.push_back(std::move(line));
            line.assign(word);
        }
        pos = wordEnd;
    }
    if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
    return lines;
}

DialogLayout LayOutDialog(const DialogResource& dialog, const Font& font) {
    const Font::DialogUnits units = font.dialogUnits();
    auto px = [&](int du) { return static_cast<int>(std::lround(du * units.x)); };
    auto py = [&](int du) { return static_cast<int>(std::lround(du * units.y)); };
    DialogLayout layout;
    const int left = px(dialog.x), top = py(dialog.y);
    layout.rect = {left, top, left + px(dialog.width), top + py(dialog.height)};
    for (const DialogControl& c : dialog.controls) {
        PlacedControl placed{&c, {px(c.x), py(c.y), px(c.x + c.width), py(c.y + c.height)}, {}};
        if (c.kind == DialogControl::Kind::Text || c.kind == DialogControl::Kind::CentredText)
            placed.lines = WrapAtBlanks(font, c.text, placed.rect.right - placed.rect.left);
        // Three help boxes reach a few units past the right edge of their dialog; the dialog
        // widens to show them whole rather than cut their texts off.
        layout.rect.right = std::max(layout.rect.right, left + placed.rect.right);
        layout.rect.bottom = std::max(layout.rect.bottom, top + placed.rect.bottom);
        layout.controls.push_back(std::move(placed));
    }
    return layout;
}

} // namespace tk::platform
