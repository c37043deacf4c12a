// Output of the zenka program: each record kind is described once as a list
// of columns (a title for people, a key for scripts, and how to get the value),
// and the same list prints an aligned table or one JSON object per line.
#ifndef ZENKA_CLI_OUTPUT_H
#define ZENKA_CLI_OUTPUT_H

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zenka {

using Json = nlohmann::ordered_json;

// One value: what a person reads and what a script gets.
struct Cell {
    std::string text;
    Json json;
    bool right = false;  // numbers are right-aligned
};

Cell TextCell(const std::string& utf8);
Cell IntCell(long long value);
Cell PriceCell(double value);   // an unset price shows as "-" and null
Cell NumberCell(double value);  // any other real number
Cell MoneyCell(double value);

// A code and the word it is shown as.
struct CodeWord {
    char code;
    const char* word;
};
// The word of a code from a table ending with {0, nullptr}; an unknown code
// shows as itself, an empty one as "".
std::string Word(const CodeWord* table, char code);

extern const CodeWord kDirectionWords[];
extern const CodeWord kOffsetWords[];
extern const CodeWord kOrderStatusWords[];
extern const CodeWord kPriceTypeWords[];
extern const CodeWord kPositionDirectionWords[];
extern const CodeWord kPositionDateWords[];
extern const CodeWord kProductClassWords[];

template <class R>
struct Column {
    const char* title;  // table header
    const char* key;    // JSON key
    Cell (*get)(const R&);
    size_t width;  // width kept for the column of a streamed table
};

// Prints rows with a header; columns wide enough for every row.
void PrintTable(FILE* out, const std::vector<std::string>& titles,
                const std::vector<std::vector<Cell>>& rows);

// Prints one row of a table whose column widths are fixed in advance, so
// rows can be printed as they arrive.
std::string FixedRow(const std::vector<Cell>& cells, const std::vector<size_t>& widths);

// A JSON object on one line (UTF-8, never escaped to ASCII).
std::string JsonLine(const Json& object);

template <class R>
std::vector<Cell> Cells(const std::vector<Column<R>>& columns, const R& record)
{
    std::vector<Cell> cells;
    cells.reserve(columns.size());
    for (const Column<R>& c : columns) cells.push_back(c.get(record));
    return cells;
}

template <class R>
Json ToJson(const std::vector<Column<R>>& columns, const R& record, const char* event = nullptr)
{
    Json object = Json::object();
    if (event) object["event"] = event;
    for (const Column<R>& c : columns) object[c.key] = c.get(record).json;
    return object;
}

template <class R>
std::vector<std::string> Titles(const std::vector<Column<R>>& columns)
{
    std::vector<std::string> titles;
    for (const Column<R>& c : columns) titles.push_back(c.title);
    return titles;
}

// All records as a table, or as JSON lines.
template <class R>
void PrintRecords(FILE* out, bool json, const std::vector<Column<R>>& columns,
                  const std::vector<R>& records)
{
    if (json) {
        for (const R& r : records) std::fprintf(out, "%s\n", JsonLine(ToJson(columns, r)).c_str());
        return;
    }
    std::vector<std::vector<Cell>> rows;
    for (const R& r : records) rows.push_back(Cells(columns, r));
    PrintTable(out, Titles(columns), rows);
}

// One record as a two-column table (field, value; values right-aligned), or
// as one JSON line.
template <class R>
void PrintRecordVertical(FILE* out, bool json, const std::vector<Column<R>>& columns,
                         const R& record)
{
    if (json) {
        std::fprintf(out, "%s\n", JsonLine(ToJson(columns, record)).c_str());
        return;
    }
    std::vector<std::vector<Cell>> rows;
    for (const Column<R>& c : columns) {
        Cell value = c.get(record);
        value.right = true;
        rows.push_back({TextCell(c.title), value});
    }
    PrintTable(out, {"Field", "Value"}, rows);
}

}  // namespace zenka

#endif
