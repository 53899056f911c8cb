#include "shell/Help.h"

#include "resources/Resources.h"
#include "shell/AnalysisWindow.h"

namespace tk {

void ShowHelp(AnalysisWindow& parent, int id) {
    const std::string name = HelpDialogName(id);
    if (name.empty()) return;
    platform::WindowSystem::runDialog(parent, FindDialog(name), &IconBitmap());
}

} // namespace tk
