/*
 * Looks up a typed name by walking the full list of menus or dialogs in order, so of two resources
 * with equal names the first in the list is returned.
 */
#include "resources/Resources.h"

#include <algorithm>
#include <cctype>

namespace tk {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, so a char above 127
               // goes through unsigned char first.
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

// TitleBitmap and IconBitmap are decoded from their XPM sources at build time (tools/bitmap_tables.cpp).

} // namespace tk
