#pragma once
// The help dialogs and the About box: each command opens its dialog resource modally.
#include "shell/WindowRows.h"

namespace tk {

class AnalysisWindow;

// Opens the dialog of help command id (HelpDialog); nothing for any other id.
void ShowHelp(AnalysisWindow& parent, int id);

} // namespace tk
