#pragma once
// `tarnwick-history show`: the figures of one analysis window over the current history, as text,
// CSV or JSON. The figures come from the functions the windows paint from.
#include <string>
#include <vector>

#include "analyses/RandomSet.h"
#include "history/DrawHistory.h"

namespace tk {

struct ShowOutcome {
    int status = 0;      // 0, or 2 for a command line that cannot be answered
    std::string out;     // the figures, when status is 0
    std::string message; // why not, otherwise
};

// args: WHAT and its options; now is the clock reading for `random` without --time.
ShowOutcome Show(const DrawHistory& history, const std::vector<std::string>& args, const TimeOfDay& now);

// What show answers and how it is asked, as its help shows it (each line ended by '\n').
std::string ShowUsage();

// The show subcommand of the history tool: loads the current history, prints, returns the status.
int ShowCommand(const std::vector<std::string>& args);

} // namespace tk
