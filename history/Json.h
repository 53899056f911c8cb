#pragma once
// The one way the history tool writes JSON, for every command: keys in the order they were added,
// figures with every digit that tells two doubles apart, and a figure that is not a finite number
// written as null, never as "nan" or "inf", which no JSON reader accepts. Plain C++ without UI
// includes.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace tk {

// Keys keep the order they were added in, so that the output reads in the order of the text it
// mirrors and of the README's examples.
using Json = nlohmann::ordered_json;

// A figure: a finite double as a number, NaN or an infinity as null. The library's writer would
// print null for those as well; converting here keeps the rule where figures go in, so that a
// value read back from the Json object is null too and never a NaN.
inline Json JsonNumber(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

// The document as the tool prints it: indented by two (the report) or on one line (-1: the long
// tables of show), with a newline at the end. A byte that is not UTF-8 in some text is replaced
// instead of throwing, so one stray byte never loses the output.
inline std::string JsonText(const Json& document, int indent = 2) {
    return document.dump(indent, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace tk
