/*
 * Builds cells that carry both a display text and a JSON value, maps single-character codes to
 * words through tables ending in a null word, and lays rows out as aligned text. PrintTable
 * measures every column first and then hands each row to FixedRow, which pads cells through Pad
 * and trims trailing blanks; FixedRow alone serves rows whose widths are fixed in advance.
 */
#include "cli/Output.h"

#include <algorithm>
#include <cstdio>

#include "cli/Text.h"

namespace zenka {

Cell TextCell(const std::string& utf8)
{
    Cell c;
    c.text = utf8;
    c.json = utf8;
    return c;
}

Cell IntCell(long long value)
{
    Cell c;
    c.text = std::to_string(value);
    c.json = value;
    c.right = true;
    return c;
}

Cell PriceCell(double value)
{
    Cell c;
    c.right = true;
    // An unset price prints as "-" and goes to JSON as null rather than as a number.
    if (IsUnsetPrice(value)) {
        c.text = "-";
        c.json = nullptr;
    } else {
        c.text = FormatNumber(value);
        c.json = value;
    }
    return c;
}

Cell NumberCell(double value)
{
    Cell c = PriceCell(value);
    return c;
}

Cell MoneyCell(double value)
{
    Cell c;
    c.right = true;
    c.text = FormatMoney(value);
    c.json = value;
    return c;
}

const CodeWord kDirectionWords[] = {{'0', "buy"}, {'1', "sell"}, {0, nullptr}};
const CodeWord kOffsetWords[] = {
    {'0', "open"},        {'1', "close"},           {'2', "force-close"},
    {'3', "close-today"}, {'4', "close-yesterday"}, {0, nullptr}};
const CodeWord kOrderStatusWords[] = {
    {'0', "filled"},     {'1', "partly-filled"}, {'2', "partly-filled"}, {'3', "queued"},
    {'4', "not-queued"}, {'5', "cancelled"},     {'a', "accepted"},      {0, nullptr}};
const CodeWord kPriceTypeWords[] = {{'1', "market"}, {'2', "limit"}, {0, nullptr}};
const CodeWord kPositionDirectionWords[] = {
    {'1', "net"}, {'2', "long"}, {'3', "short"}, {0, nullptr}};
const CodeWord kPositionDateWords[] = {{'1', "today"}, {'2', "history"}, {0, nullptr}};
const CodeWord kProductClassWords[] = {
    {'1', "futures"}, {'2', "options"}, {'3', "combination"}, {'4', "spot"}, {0, nullptr}};

std::string Seconds(double s)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}

std::string Word(const CodeWord* table, char code)
{
    // A zero code gives an empty word, and an unknown one comes back as its own character, e.g.
    // 'x' gives "x".
    if (code == '\0') return "";
    for (; table->word; ++table)
        if (table->code == code) return table->word;
    return std::string(1, code);
}

namespace {

void Pad(std::string& line, const Cell& cell, size_t width)
{
    // Width counts display columns through DisplayWidth, not bytes. Text wider than its column
    // gets no padding and pushes the later columns right.
    const size_t w = DisplayWidth(cell.text);
    const std::string pad(width > w ? width - w : 0, ' ');
    if (cell.right)
        line += pad + cell.text;
    else
        line += cell.text + pad;
}

// Trailing blanks of a left-aligned last column are not printed.
void TrimRight(std::string& line)
{
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

void PrintTable(FILE* out, const std::vector<std::string>& titles,
                const std::vector<std::vector<Cell>>& rows)
{
    std::vector<size_t> widths;
    // A column is right-aligned as soon as any of its cells is, and its header takes that
    // alignment so titles line up with numbers. Cells past the number of titles are not measured.
    std::vector<bool> right(titles.size(), false);
    for (const std::string& t : titles) widths.push_back(DisplayWidth(t));
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], DisplayWidth(row[i].text));
            if (row[i].right) right[i] = true;
        }
    std::vector<Cell> header;
    for (size_t i = 0; i < titles.size(); ++i) {
        Cell c = TextCell(titles[i]);
        c.right = right[i];
        header.push_back(c);
    }
    std::fprintf(out, "%s\n", FixedRow(header, widths).c_str());
    for (const auto& row : rows) std::fprintf(out, "%s\n", FixedRow(row, widths).c_str());
}

std::string FixedRow(const std::vector<Cell>& cells, const std::vector<size_t>& widths)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Two spaces separate columns, and a cell with no width given gets no padding.
        if (i > 0) line += "  ";
        Pad(line, cells[i], i < widths.size() ? widths[i] : 0);
    }
    TrimRight(line);
    return line;
}

std::string JsonLine(const Json& object)
{
    // Output is compact and keeps non-ASCII as UTF-8. Invalid UTF-8 is replaced instead of
    // throwing.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zenka
