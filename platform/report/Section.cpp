/*
 * Lays out a section's rows through a Sink, so one recursive Walk can either add bands to a Column
 * or only add up their heights. Walk reads each row's amounts once, splits rows into nested groups
 * by runs of equal keys, and gives each group header and footer the sums of its rows before they
 * print. Groups marked keepTogether are first walked into a HeightSink, and the measured height
 * reaches the column ahead of the real bands.
 */
#include "platform/report/Section.h"

namespace report {

namespace {

// Where the bands of a section go: a column, or a measure of their height.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void add(const Band& band) = 0;
    virtual void openGroup(const Band* header, bool repeat) = 0;
    virtual void closeGroup() = 0;
    virtual void keepTogether(double height) = 0;
};

class ColumnSink : public Sink {
public:
    explicit ColumnSink(Column& c) : column_(c) {}
    void add(const Band& band) override { column_.add(band); }
    void openGroup(const Band* header, bool repeat) override { column_.openGroup(header, repeat); }
    void closeGroup() override { column_.closeGroup(); }
    void keepTogether(double height) override { column_.keepTogether(height); }

private:
    Column& column_;
};

class HeightSink : public Sink {
public:
    void add(const Band& band) override { height += band.height(); }
    // Counts a group header once, not its repeats on later pages, and ignores page-break requests:
    // the height of the group on a single page.
    void openGroup(const Band* header, bool) override
    {
        if (header) height += header->height();
    }
    void closeGroup() override {}
    void keepTogether(double) override {}
    double height = 0;
};

// A band made `indent` narrower and placed that far to the right.
Band indented(const Band& inner, double width, double indent)
{
    if (indent == 0) return inner;
    Band b(width);
    b.place(inner, indent, 0);
    return b;
}

class Walk {
public:
    Walk(const Section& s, double width) : s_(s), width_(width)
    {
        // Every row's amounts are fetched once here, hidden rows included, so sums also cover rows
        // whose detail band is not shown.
        for (size_t r = 0; r < s.rowCount; ++r) amounts_.push_back(s.amounts ? s.amounts(r) : std::vector<Currency>{});
    }

    std::vector<Currency> sums(size_t first, size_t last) const
    {
        std::vector<Currency> out;
        for (size_t r = first; r <= last && r < amounts_.size(); ++r) {
            // Rows may carry different numbers of amounts: the result grows to the longest, and
            // amounts a row lacks add nothing.
            if (out.size() < amounts_[r].size()) out.resize(amounts_[r].size());
            for (size_t i = 0; i < amounts_[r].size(); ++i) out[i] += amounts_[r][i];
        }
        return out;
    }

    // The rows first..last at group level `level` and below.
    void rows(Sink& sink, size_t level, size_t first, size_t last) const
    {
        // Below the innermost group each row gets its detail band unless its visibility rule hides
        // it.
        if (level == s_.groups.size()) {
            if (!s_.detail) return;
            for (size_t r = first; r <= last; ++r)
                if (!s_.detailVisible || s_.detailVisible(r))
                    sink.add(indented(s_.detail(r, width_ - s_.detailIndent), width_, s_.detailIndent));
            return;
        }
        const Group& g = s_.groups[level];
        for (size_t start = first; start <= last;) {
            size_t end = start;
            if (g.key) {
                // A run ends where the key changes or at the last row of the enclosing group: keys
                // A, A, B over rows 0 to 2 make groups 0 to 1 and 2.
                std::string k = g.key(start);
                while (end < last && g.key(end + 1) == k) ++end;
            } else {
                end = last;
            }
            if (g.keepTogether) {
                HeightSink measure;
                // Measured first, so the column can break the page before any band of the group is
                // added.
                group(measure, level, start, end);
                sink.keepTogether(measure.height);
            }
            group(sink, level, start, end);
            start = end + 1;
        }
    }

    void group(Sink& sink, size_t level, size_t first, size_t last) const
    {
        const Group& g = s_.groups[level];
        GroupContext ctx{first, last, first, static_cast<int>(level), sums(first, last)};
        if (g.header && (!g.headerVisible || g.headerVisible(ctx))) {
            Band header = indented(g.header(ctx, width_ - g.indent), width_, g.indent);
            sink.openGroup(&header, g.repeatHeader);
        } else {
            // A group without a visible header still opens, keeping openGroup and closeGroup
            // paired.
            sink.openGroup(nullptr, false);
        }
        rows(sink, level + 1, first, last);
        // The footer sees the group's last row as current; the header saw its first.
        ctx.row = last;
        if (g.footer && (!g.footerVisible || g.footerVisible(ctx)))
            sink.add(indented(g.footer(ctx, width_ - g.indent), width_, g.indent));
        sink.closeGroup();
    }

private:
    const Section& s_;
    double width_;
    std::vector<std::vector<Currency>> amounts_;
};

}  // namespace

std::vector<Currency> Section::totals() const
{
    if (rowCount == 0) return {};
    // Width 0 is enough: only the sums are read, and no band is made.
    return Walk(*this, 0).sums(0, rowCount - 1);
}

void Section::layout(Column& column) const
{
    if (rowCount == 0 && !printWhenEmpty) return;
    Walk walk(*this, column.width());
    ColumnSink sink(column);
    if (title) sink.add(title(column.width()));
    if (rowCount > 0) walk.rows(sink, 0, 0, rowCount - 1);
    if (summary) {
        size_t last = rowCount > 0 ? rowCount - 1 : 0;
        // With no rows the summary sees rows 0 to 0 and no sums, so every sum() returns a default
        // Currency.
        GroupContext all{0, last, last, -1, rowCount > 0 ? walk.sums(0, last) : std::vector<Currency>{}};
        sink.add(summary(all, column.width()));
    }
    column.flush();
}

}  // namespace report
