/*
 * Keeps a span over the installed rows and answers lookups by scanning it in order, the first
 * match winning. The rows are not copied, so returned pointers lead into the installer's array.
 */
#include "shell/WindowRows.h"

#include "resources/CommandIds.h"
#include "resources/Resources.h"
#include "shell/SharedState.h"

namespace tk {

namespace {
std::span<const WindowSpec> catalogue;

template <typename Match>
const WindowSpec* findRow(Match match) {
    for (const WindowSpec& row : catalogue)
        if (match(row)) return &row;
    return nullptr;
}
} // namespace

void UseWindowCatalogue(std::span<const WindowSpec> rows) { catalogue = rows; }
std::span<const WindowSpec> WindowCatalogue() { return catalogue; }

const WindowSpec* FindWindowSpec(int viewState) {
    return findRow([viewState](const WindowSpec& s) { return s.viewState == viewState; });
}

const WindowSpec* WindowOfMainButton(int buttonId) {
    // Views have button id 0, so without this test id 0 would find the first view.
    if (buttonId == 0) return nullptr;
    return findRow([buttonId](const WindowSpec& s) { return s.mainButton.id == buttonId; });
}

const WindowSpec* ViewOpenedFrom(int dateWindowState) {
    return findRow([dateWindowState](const WindowSpec& s) { return s.isView() && s.openedFrom == dateWindowState; });
}

const platform::DialogResource* HelpDialog(int id) {
    if (id == Cmd::About) return &AboutDialog();
    // An unset HelpItem has command 0, which would match here too.
    if (id == 0) return nullptr;
    for (const WindowSpec& s : catalogue) {
        // The first item with the id settles the answer, even when it has no dialog.
        if (s.help.command == id) return s.help.dialog ? &s.help.dialog() : nullptr;
        if (s.mainHelp.command == id) return s.mainHelp.dialog ? &s.mainHelp.dialog() : nullptr;
    }
    return nullptr;
}

FigureChoice ChoiceOnScreen() { return {TimePeriod, TestedNumber, SelectedDraw, DrawLimit, nullptr}; }

} // namespace tk
