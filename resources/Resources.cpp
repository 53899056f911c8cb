#include "resources/Resources.h"

#include <algorithm>
#include <cctype>

#include "platform/Xpm.h"

#include "resources/icon_tk.xpm"
#include "resources/title_bitmap.xpm"

namespace tk {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

const platform::MenuResource* FindMenuOrNull(std::string_view name) {
    for (const platform::MenuResource* m : AllMenus())
        if (sameName(m->name, name)) return m;
    return nullptr;
}

const platform::DialogResource* FindDialogOrNull(std::string_view name) {
    for (const platform::DialogResource* d : AllDialogs())
        if (sameName(d->name, name)) return d;
    return nullptr;
}

const platform::Bitmap& TitleBitmap() {
    static const platform::Bitmap bitmap = platform::bitmapFromXpm(title_bitmap_xpm);
    return bitmap;
}

const platform::Bitmap& IconBitmap() {
    static const platform::Bitmap bitmap = platform::bitmapFromXpm(icon_tk_xpm);
    return bitmap;
}

} // namespace tk
