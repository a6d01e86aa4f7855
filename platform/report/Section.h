#pragma once
// A list of rows laid out in a column: a title, nested groups, one detail band per row and a
// summary. Group headers show sums over their rows computed ahead, so the sum stands above the
// rows it adds up. Every band may have a visibility rule that reads the current row.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/report/Band.h"
#include "platform/report/Column.h"

namespace report {

// What a group's header or footer sees when it prints.
struct GroupContext {
    size_t first = 0, last = 0;  // the group's rows
    size_t row = 0;              // the current row: the first for a header, the last for a footer
    int level = 0;               // 0 = outermost
    std::vector<Currency> sums;  // per amount, over the group's rows
    Currency sum(size_t amount = 0) const { return amount < sums.size() ? sums[amount] : Currency(); }
};

struct Group {
    // A group breaks where its key changes, and wherever an outer group breaks.
    std::function<std::string(size_t row)> key;
    std::function<Band(const GroupContext&, double width)> header;  // none: no header band
    std::function<bool(const GroupContext&)> headerVisible;         // none: always
    std::function<Band(const GroupContext&, double width)> footer;
    std::function<bool(const GroupContext&)> footerVisible;
    // The header printed again at the top of a continuation page.
    bool repeatHeader = true;
    // The group starts on a new page when it would break here but fits on one page.
    bool keepTogether = false;
    // Header and footer start this far (mm) to the right; their right edge stays, so amounts
    // right-aligned to it keep their columns. The bands are made that much narrower.
    double indent = 0;
};

class Section {
public:
    size_t rowCount = 0;
    // The amounts of a row that groups and summary add up (none: no sums).
    std::function<std::vector<Currency>(size_t row)> amounts;
    std::vector<Group> groups;  // outermost first
    std::function<Band(double width)> title;
    std::function<Band(size_t row, double width)> detail;
    std::function<bool(size_t row)> detailVisible;
    double detailIndent = 0;  // as Group::indent, for the detail bands
    // Sees all rows as one group (level -1); its sums are the totals.
    std::function<Band(const GroupContext&, double width)> summary;
    // Title and summary still print when there are no rows.
    bool printWhenEmpty = true;

    // Per amount, over all rows.
    std::vector<Currency> totals() const;
    void layout(Column& column) const;
};

}  // namespace report
