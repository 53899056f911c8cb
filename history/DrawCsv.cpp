#include "history/DrawCsv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace tk {

namespace {

std::string drawText(const Draw& d) {
    std::string s;
    for (std::size_t i = 0; i < d.n.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(d.n[i]);
    }
    return s;
}

bool parseField(const std::string& field, long* value) {
    std::size_t b = 0, e = field.size();
    while (b < e && field[b] == ' ') ++b;
    while (e > b && field[e - 1] == ' ') --e;
    if (b == e || e - b > 6) return false;
    long v = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        v = v * 10 + (field[i] - '0');
    }
    *value = v;
    return true;
}

} // namespace

std::string HistoryCsv(const DrawHistory& history) {
    std::string out = kDrawCsvHeader;
    out += '\n';
    out.reserve(out.size() + history.Archive.size() * 20);
    char line[64];
    for (std::size_t i = 0; i < history.Archive.size(); ++i) {
        const Draw& d = history.Archive[i];
        const int len = std::snprintf(line, sizeof line, "%zu,%d,%d,%d,%d,%d\n", i + 1, d.n[0], d.n[1], d.n[2], d.n[3], d.n[4]);
        out.append(line, static_cast<std::size_t>(len));
    }
    return out;
}

bool ParseDrawCsv(const std::string& text, const DrawHistory& current, std::vector<StoredDraw>* rows, std::string* error) {
    const auto fail = [&](int line, const std::string& reason) {
        if (error) *error = "line " + std::to_string(line) + ": " + reason;
        return false;
    };
    std::vector<StoredDraw> parsed;
    std::map<int, int> lineOf; // draw number -> line it came from
    std::size_t pos = 0;
    int lineNo = 0;
    bool header = false;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3); // a spreadsheet's byte-order mark
        if (!header) {
            if (line != kDrawCsvHeader) return fail(lineNo, std::string("the first line must be ") + kDrawCsvHeader);
            header = true;
            continue;
        }
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        std::vector<std::string> fields;
        for (std::size_t b = 0;;) {
            const std::size_t comma = line.find(',', b);
            fields.push_back(line.substr(b, comma == std::string::npos ? std::string::npos : comma - b));
            if (comma == std::string::npos) break;
            b = comma + 1;
        }
        if (fields.size() != 6) return fail(lineNo, "expected 6 fields (draw and five numbers), found " + std::to_string(fields.size()));
        long values[6];
        for (int f = 0; f < 6; ++f)
            if (!parseField(fields[static_cast<std::size_t>(f)], &values[f]))
                return fail(lineNo, "'" + fields[static_cast<std::size_t>(f)] + "' is not a whole number");
        if (values[0] < 1) return fail(lineNo, "draw numbers start at 1");
        if (values[0] > kMaxDraws)
            return fail(lineNo, "draw " + std::to_string(values[0]) + " is past the " + std::to_string(kMaxDraws) +
                                    " draws the history can hold");
        StoredDraw row;
        row.number = static_cast<int>(values[0]);
        for (int f = 1; f < 6; ++f) {
            if (values[f] > 39) return fail(lineNo, std::to_string(values[f]) + " is no number from 1 to 39");
            row.draw.n[static_cast<std::size_t>(f - 1)] = static_cast<std::uint8_t>(values[f]);
        }
        if (!row.draw.wellFormed())
            return fail(lineNo, "draw " + std::to_string(row.number) + " is not five different numbers from 1 to 39 (" +
                                    drawText(row.draw) + ")");
        if (auto [it, fresh] = lineOf.emplace(row.number, lineNo); !fresh)
            return fail(lineNo, "draw " + std::to_string(row.number) + " appears again (first on line " + std::to_string(it->second) + ")");
        parsed.push_back(row);
    }
    if (!header) return fail(1, std::string("the first line must be ") + kDrawCsvHeader);
    // Appended draws must continue the history: in draw order they follow on from TotalDraws.
    int next = current.TotalDraws + 1;
    for (const auto& [number, line] : lineOf) {
        if (number < next) continue;
        if (number != next)
            return fail(line, "draw " + std::to_string(number) + " leaves a gap: the history ends at draw " + std::to_string(next - 1));
        ++next;
    }
    std::stable_sort(parsed.begin(), parsed.end(), [](const StoredDraw& a, const StoredDraw& b) { return a.number < b.number; });
    *rows = std::move(parsed);
    return true;
}

bool ReadTextFile(const std::string& path, std::string* text, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string out;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, got);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    *text = std::move(out);
    return true;
}

} // namespace tk
