#pragma once
// What the four annual statements share: the working values every computation starts from, the reconcile
// handler of their row tables, and the frame of their landscape reports (entity block, page counter,
// title, side headings, two halves side by side).
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Provider.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/EntityHeader.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"

namespace annual {

// ---- Computation ----

// The year kept in CADCLI ("mexer"), read with the client query, which is closed again.
std::string YearFromClient(db::Query& cliente);

// The period a statement covers: asks for the closing month of the diary (which warns when there is none)
// into MES_FINAL and sets DATA_FINAL to its last day; false when the diary is not closed.
bool ClosedPeriod(const std::string& EXERCICIO, int& MES_FINAL, std::string& DATA_FINAL);

// The pension fund's managing unit (TABEMPRESA of TIPO 8) read with the scratch query q, which is closed
// again, also on error; empty when there is none.
struct FundUnit {
    bool found = false;
    std::string EMPRESA;
};
FundUnit PensionFundUnit(db::Query& q);

// The diary filter on that unit: " AND CONDIA_TCE.UG=<unit>", or "" without one.
std::string UnitFilter(db::Query& q);

// Empties both row tables of a two-sided statement and sets their running totals to zero.
void EmptySides(db::ClientDataSet& ativo, Currency& totalAtivo, db::ClientDataSet& passivo, Currency& totalPassivo);

// Opens a side's row table on a new SQL text, given to its query and run by its provider.
void OpenRows(db::Query& query, db::Provider& provider, db::ClientDataSet& cds, const std::string& sql);

// The reconcile handler of the statements' row tables: shows the error and skips the row.
void ShowReconcileError(const std::exception& E, db::ReconcileAction& Action);

// ---- Report ----

// The space between the two halves of a page, mm.
constexpr double kGap = 4;

// Width of one half of a band of that width.
double HalfWidth(double width);

// A landscape page with the statements' margin, previewed at page width. The client's entity block is read
// once, here, and handed to header for each page.
using PageHeader =
    std::function<report::Band(const report::EntityHeader&, const report::PageInfo&, double width)>;
report::PageSetup LandscapeSetup(const std::string& title, PageHeader header);

// The top of a page header: entity block, "Pag. nn de mm" at the top right, the title centred under the
// block, a rule under it, and the two side headings centred over their halves.
struct PageHeading {
    std::string title;
    report::Font titleFont;
    report::Font counterFont;
    double counterWidth;
    std::string leftSide;
    std::string rightSide;
    report::Font sideFont;
};
// Returns the y of the rule above the side headings.
double DrawPageHeading(report::Band& b, const report::EntityHeader& h, const report::PageInfo& info, double width,
                       const PageHeading& heading);

// A page header whose halves have one amount column each: the top, then "T I T U L O S" and "VALOR" over
// each half between two rules.
report::Band TitleAndValueHeader(const report::EntityHeader& h, const report::PageInfo& info, double width,
                                 const PageHeading& heading, double lineHeight, double columnWidth,
                                 const report::Font& captionFont);

// A page footer that is only a rule.
report::Band RuleFooter(double width);

// The vertical rule between the halves, from headingBlock above the body to the end of its content.
void DrawMiddleRule(report::Band& page, const report::PageArea& area, double headingBlock);

// The rows of a row table as a section that adds up the given fields and prints nothing without rows.
report::Section RowsOf(const db::ClientDataSet& cds, std::vector<const char*> amountFields);

// A text field of the current row of the table.
std::string CurrentText(const db::ClientDataSet& cds, const char* field);

// A text field of a row of the table, and the same as a reader of rows.
std::string TextAt(const db::ClientDataSet& cds, size_t row, const char* field);
std::function<std::string(size_t)> FieldText(const db::ClientDataSet& cds, const char* field);

// A band rule that reads the current row of its table: moves to the row, then asks the rule.
std::function<bool(size_t)> RuleAtRow(db::ClientDataSet& cds, std::function<bool()> rule);

// The outer frame that the balance sheet and the statement of patrimonial variations give each half: the TOT
// group, whose footer shows the half's real sum under a rule where its band rule allows; the GRUPO headings
// with their sums; and "TOTAL" under a rule at the end. The statement adds its inner groups and details.
struct HalfFrame {
    // A bold caption with an amount in the outer column.
    std::function<report::Band(double width, const std::string& caption, Currency amount, const char* mask)> line;
    double lineHeight;
    double columnWidth;
    const char* amountMask;  // GRUPO headings
    const char* totalMask;   // "TOTAL"
    std::string realSumCaption;
    const char* realSumMask;
    std::function<bool()> realSumRule;
    bool repeatGrupo;  // continuation pages repeat the GRUPO heading
};
report::Section FramedHalf(db::ClientDataSet& cds, const HalfFrame& frame);

// Lays the two sections out side by side in the body and continues under the longer one.
void LayOutHalves(report::ReportLayout& layout, const report::Section& left, const report::Section& right,
                  double separatorWidth);

}  // namespace annual
