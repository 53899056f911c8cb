/*
 * Looks up the dialog for a help id and runs it over parent with the program's icon.
 */
#include "shell/Help.h"

#include "resources/Resources.h"
#include "shell/AnalysisWindow.h"

namespace tk {

void ShowHelp(AnalysisWindow& parent, int id) {
    const platform::DialogResource* dialog = HelpDialog(id);
    if (!dialog) return;
    platform::WindowSystem::runDialog(parent, *dialog, &IconBitmap());
}

} // namespace tk
