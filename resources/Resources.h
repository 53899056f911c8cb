#pragma once
// The program's resources as typed data: menus, dialogs, the title picture and the icon. Code
// names a menu or dialog by its function, so that a missing or misspelt one fails the build; the
// names inside the resources serve only where a person types one.
#include <string_view>
#include <vector>

#include "platform/ResourceTypes.h"
#include "platform/Surface.h"

namespace tk {

// The menus, one for each window.
const platform::MenuResource& MainWindowMenu();
const platform::MenuResource& FrequencyAnalyzerMenu();
const platform::MenuResource& RegressionAnalyzerMenu();
const platform::MenuResource& ConjunctionAnalyzerMenu();
const platform::MenuResource& OverdueChartMenu();
const platform::MenuResource& FrequencyChartSelectMenu();
const platform::MenuResource& PatternsMenu();
const platform::MenuResource& EnterChangeSelectMenu();
const platform::MenuResource& ArchivesSelectMenu();
const platform::MenuResource& SkipTableMenu();
const platform::MenuResource& RandomGeneratorMenu();
const platform::MenuResource& FrequencyChartMenu();
const platform::MenuResource& TrendGraphMenu();
const platform::MenuResource& DataEntryMenu();

// The help dialogs, named for the help command that opens them, and the About box.
const platform::DialogResource& FrequencyAnalyzerHelpDialog();
const platform::DialogResource& RegressionAnalyzerHelpDialog();
const platform::DialogResource& ConjunctionAnalyzerHelpDialog();
const platform::DialogResource& OverdueChartHelpDialog();
const platform::DialogResource& FrequencyChartMainHelpDialog();
const platform::DialogResource& FrequencyChartSelectHelpDialog();
const platform::DialogResource& FrequencyChartHelpDialog();
const platform::DialogResource& PatternsHelpDialog();
const platform::DialogResource& EnterChangeMainHelpDialog();
const platform::DialogResource& EnterChangeSelectHelpDialog();
const platform::DialogResource& DataEntryHelpDialog();
const platform::DialogResource& ArchivesMainHelpDialog();
const platform::DialogResource& ArchivesSelectHelpDialog();
const platform::DialogResource& TrendGraphHelpDialog();
const platform::DialogResource& SkipTableHelpDialog();
const platform::DialogResource& RandomGeneratorHelpDialog();
const platform::DialogResource& AboutDialog();

// Every menu and every dialog above, for a look-up by a name a person typed.
const std::vector<const platform::MenuResource*>& AllMenus();
const std::vector<const platform::DialogResource*>& AllDialogs();

// By the resource's own name, ignoring case ("DIALOG_5a" and "dialog_5A" are the same); null
// when none has that name.
const platform::MenuResource* FindMenuOrNull(std::string_view name);
const platform::DialogResource* FindDialogOrNull(std::string_view name);

// "BITMAP_1", 133 x 169, and the icon "TK", 32 x 32, both in the standard 16 colours.
const platform::Bitmap& TitleBitmap();
const platform::Bitmap& IconBitmap();

} // namespace tk
