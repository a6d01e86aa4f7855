#pragma once
// What the three bimonthly annex reports share: fonts, the page header and footer, the period
// label, the identification and representative blocks, and the sections of two monthly amounts.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/EntityHeader.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"

class BimonthlyAnnexForm;

namespace bimonthly {

inline const report::Font kTexto{"Roman 20cpi", 8};
inline const report::Font kNegrito{"Roman 20cpi", 8, true};

// The file name proposed for saving an annex's report: "Anexo II - 2º bimestre 2012" (the exercise year).
std::string reportFileName(const std::string& Annex, int Bimestre);

// "PERIODO: ..." for a bimester's index in the main window's list (0 to 5); empty outside.
std::string periodLabel(int Indice);

// The entity's header from dmPrev.ppCliente with this logo.
report::EntityHeader entityHeader(const std::vector<unsigned char>& Logo, const std::string& ShowLogo);

// What a report of two monthly amounts prepares before its layout (its BeforePrint): the period
// of the main window's bimester (of M without the window), the month titles of the amount columns
// with the year (the open form's column titles, or the months of M without a form), and the
// entity's header with the logo.
struct AmountReportStart {
    std::string peri;
    std::string M1, M2;
    report::EntityHeader cabecalho;
};
AmountReportStart startAmountReport(int M, const BimonthlyAnnexForm* Form);

// The page header: the entity, the title lines in bold, the period and "Página n de m"; with
// RuleBelow a rule under it all.
std::function<report::Band(const report::PageInfo&, double)> pageHeader(report::EntityHeader Header,
                                                                        std::vector<std::string> TitleLines,
                                                                        std::string Period, bool RuleBelow);
// The page footer: a rule.
report::Band pageFooter(const report::PageInfo&, double Width);

// A field of the identification row (empty without a row).
using Lookup = std::function<std::string(const std::string& Field)>;
// Reopens Geral and looks fields up in its first row.
Lookup firstRow(db::ClientDataSet& Geral);

// A label and its value, which wraps within the field's width; the y under them.
double field(report::Band& b, double x, double y, const std::string& Label, const std::string& Text, double Width);

// A rule, a heading in bold and a rule from y; the y under them.
double blockHeading(report::Band& b, double y, double Width, const std::string& Title);

// The name and address lines of the entity (Prefix "ENTE_") or managing unit ("UNIDADE_") from y,
// with the labels of name, state and tax number; the y under the address.
double addressLines(report::Band& b, double y, double Width, const Lookup& Geral, const std::string& Prefix,
                    const char* const (&Labels)[3]);

// The name, CPF, position, area code and phone lines of a representative from y; the y of the
// e-mail line that follows them.
double contactLines(report::Band& b, double y, double Width, const Lookup& Geral, const std::string& Prefix);

// A representative's block under Title: contacts, e-mail and signature line, closed by a rule;
// the y of the closing rule.
double representative(report::Band& b, double Width, const std::string& Title, const Lookup& Geral,
                      const std::string& Prefix);

// One stored line of a section with two monthly amounts.
struct AmountLine {
    std::string DESCR;
    Currency VALOR1, VALOR2;
};
// Reopens ds and reads its lines.
std::vector<AmountLine> amountLines(db::ClientDataSet& ds);
// An amount as printed ("#,0.00").
std::string amount(Currency c);

// The title band of an amount section: the legend and the two column titles between rules.
std::function<report::Band(double)> amountTitle(const std::string& Legend, const std::string& V1,
                                                const std::string& V2);
// A line's caption and its amounts (only the second month's without BothMonths).
std::function<report::Band(size_t, double)> amountDetail(const std::vector<AmountLine>& Lines, bool BothMonths);
// "Totais" and the two monthly sums.
report::Band amountTotals(const report::GroupContext& ctx, double Width);
// A section of Lines under Legend and the column titles V1 and V2, with the monthly totals
// under it when WithTotals; Lines must outlive the layout.
report::Section amountSection(const std::vector<AmountLine>& Lines, const std::string& Legend, const std::string& V1,
                              const std::string& V2, bool WithTotals);

}  // namespace bimonthly
