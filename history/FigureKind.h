#pragma once
// A kind of figures an analysis window gives: its name for `tarnwick-history show`, the options
// that command takes and their ranges, and the function that computes the figures from a choice.
// The window's catalogue row points at its kind; Ctrl+C fills the choice from the values the
// windows share, `show` from its command line. Plain C++ without UI includes.
#include "history/DrawHistory.h"
#include "history/Figures.h"

namespace tk {

struct TimeOfDay;

// What the figures are computed for; each kind reads the parts it needs.
struct FigureChoice {
    int period = 1;              // 1..5 the last 260 .. 15 draws, 6 every draw
    int number = 1;              // the tested number 1..39, or all 39 (kAllNumbers)
    int draw = 0;                // the selected draw index
    int drawLimit = 0;           // one more than the largest selectable draw index
    const TimeOfDay* time = nullptr; // the clock reading to draw a random set at; none for the set on screen
};

struct FigureKind {
    const char* name;          // as `show` takes it
    const char* options;       // as its usage shows them
    int periods;               // --period 1..periods; 0 when the kind has no period
    bool number;               // takes --number N|all
    const char* drawOption;    // the option that names a draw, or null
    bool time;                 // takes --time
    bool lastDrawByDefault;    // without the draw option: the newest draw, or else the first
    Figures (*compute)(const DrawHistory&, const FigureChoice&);
};

} // namespace tk
