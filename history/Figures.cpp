/*
 * Writes one set of figures in three forms. Text and CSV both put each value through text(), so
 * they show the same rounded digits; JSON goes by the value's kind instead and keeps numbers as
 * numbers. The writers only read the figures, so they can be called in any order.
 */
#include "history/Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "history/Json.h"

namespace tk {

namespace {

Json jsonOf(const FigureValue& value) {
    switch (value.kind()) {
    case FigureValue::Kind::Whole: return value.whole();
    case FigureValue::Kind::Real: return JsonNumber(value.real());
    case FigureValue::Kind::Text: return value.text();
    case FigureValue::Kind::List: return value.list();
    case FigureValue::Kind::Empty: break;
    }
    return nullptr;
}

std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // A quote inside the cell is doubled, so a"b becomes "a""b".
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

std::string FigureValue::text() const {
    switch (kind_) {
    case Kind::Whole: return std::to_string(whole_);
    case Kind::Real: {
        if (std::isnan(real_)) return {}; // as JSON's null
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals_, real_);
        return buffer;
    }
    case Kind::Text: return text_;
    case Kind::List: {
        std::string text;
        for (long long x : list_) text += (text.empty() ? "" : " ") + std::to_string(x);
        return text;
    }
    case Kind::Empty: break;
    }
    return {};
}

std::string FiguresText(const Figures& f) {
    std::string out;
    for (const auto& [name, value] : f.fields) out += name + ": " + value.text() + "\n";
    if (f.columns.empty()) return out;
    if (!out.empty()) out += "\n";

    // The column names go in as the first line, so they count towards the widths like any cell.
    std::vector<std::vector<std::string>> cells{f.columns};
    for (const auto& row : f.rows) {
        std::vector<std::string>& line = cells.emplace_back();
        for (const FigureValue& v : row) line.push_back(v.text());
    }
    std::vector<std::size_t> width(f.columns.size(), 0);
    for (const auto& line : cells)
        for (std::size_t c = 0; c < line.size() && c < width.size(); ++c) width[c] = std::max(width[c], line[c].size());
    for (const auto& line : cells) {
        std::string text;
        for (std::size_t c = 0; c < line.size() && c < width.size(); ++c) {
            if (c > 0) text += "  ";
            // width[c] is the largest size in the column, so the subtraction cannot wrap below
            // zero: in a column 4 wide, "7" gets three blanks.
            text += std::string(width[c] - line[c].size(), ' ') + line[c];
        }
        out += text + "\n";
    }
    return out;
}

std::string FiguresCsv(const Figures& f) {
    const std::vector<std::string>& columns = f.csvColumns.empty() ? f.columns : f.csvColumns;
    std::string header = "command", leading = csvCell(f.command);
    for (const auto& [name, value] : f.fields) {
        // Names are compared with the header this CSV really uses, which is csvColumns when that
        // is set.
        const bool clash = std::find(columns.begin(), columns.end(), name) != columns.end();
        header += "," + csvCell(clash ? "tested_" + name : name);
        // Header and leading cells grow together, one name and one value per field, so each value
        // stays under its name.
        leading += "," + csvCell(value.text());
    }
    std::string out = header;
    for (const std::string& c : columns) out += "," + csvCell(c);
    out += "\n";
    for (const auto& row : f.rows) {
        out += leading;
        for (const FigureValue& v : row) out += "," + csvCell(v.text());
        out += "\n";
    }
    return out;
}

std::string FiguresJson(const Figures& f) {
    Json object;
    object["command"] = f.command;
    // Assignment goes by key, so of two fields with one name the later value stands.
    for (const auto& [name, value] : f.fields) object[name] = jsonOf(value);
    // Started as an array, so that a table without rows prints as [] and not as null.
    Json rows = Json::array();
    for (const auto& row : f.rows) {
        Json r = Json::object();
        for (std::size_t c = 0; c < row.size() && c < f.columns.size(); ++c) r[f.columns[c]] = jsonOf(row[c]);
        rows.push_back(std::move(r));
    }
    object["rows"] = std::move(rows);
    return JsonText(object, -1);
}

} // namespace tk
