#include "shell/Help.h"

#include <array>

#include "resources/Resources.h"
#include "shell/AnalysisWindow.h"

namespace tk {

namespace {
struct HelpEntry {
    int id;
    const char* dialog;
};
constexpr std::array kHelp{
    HelpEntry{12, "About"},       HelpEntry{109, "DIALOG_1"},   HelpEntry{110, "DIALOG_2"},
    HelpEntry{111, "DIALOG_3"},   HelpEntry{112, "DIALOG_4"},   HelpEntry{113, "DIALOG_5"},
    HelpEntry{1131, "DIALOG_5a"}, HelpEntry{1132, "DIALOG_5b"}, HelpEntry{114, "DIALOG_6"},
    HelpEntry{115, "DIALOG_7"},   HelpEntry{1151, "DIALOG_7a"}, HelpEntry{1152, "DIALOG_7b"},
    HelpEntry{116, "DIALOG_8"},   HelpEntry{1161, "DIALOG_8a"}, HelpEntry{1162, "DIALOG_8b"},
    HelpEntry{117, "DIALOG_9"},   HelpEntry{118, "DIALOG_0"},
};
} // namespace

std::string HelpDialogName(int id) {
    for (const HelpEntry& e : kHelp)
        if (e.id == id) return e.dialog;
    return {};
}

void ShowHelp(AnalysisWindow& parent, int id) {
    const std::string name = HelpDialogName(id);
    if (name.empty()) return;
    platform::WindowSystem::runDialog(parent, FindDialog(name), &IconBitmap());
}

} // namespace tk
