#pragma once
// The help dialogs and the About box: each command opens its dialog resource modally.
#include <string>

namespace tk {

class AnalysisWindow;

// The dialog resource of help command id (or "About" for 12); empty for any other id.
std::string HelpDialogName(int id);
void ShowHelp(AnalysisWindow& parent, int id);

} // namespace tk
