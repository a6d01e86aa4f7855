#pragma once
// What the three bimonthly annex data modules share: the identification row (PREV_RESPONSAVEL),
// the line tables' common columns, the chosen bimester, the writing of the fixed lines and the
// import of two monthly amounts per line from the ledger.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/db/ClientDataSet.h"
#include "platform/db/Provider.h"

namespace bimonthly {

// CDSGERAL over PREV_RESPONSAVEL with the entity's and the managing unit's identification fields.
void defineIdentification(db::ClientDataSet& Geral, db::Provider& Provider);

// The columns every annex line has: BIM, GRUPO, SEQ, FILTRO, DESCR (the values follow).
void defineLineKeyFields(db::ClientDataSet& ds);

// The command of a section data set: the lines of Grupo in Table of the bimester :BIM.
std::string sectionSql(const std::string& Table, int Grupo);

// A section data set: the lines of one group of the bimester given by its :BIM parameter.
void defineSection(db::ClientDataSet& ds, db::Provider& Provider, const std::string& Sql,
                   const std::function<void(db::ClientDataSet&)>& DefineFields);

// A fixed line of an annex with import filters: Filtro2018 is taken when the 2018 codification
// applies; a line with one filter (Filtro2018 nullptr) keeps it whatever the codification.
struct FixedLine {
    int GRUPO;
    int SEQ;
    const char* DESCR;
    const char* Filtro2018;
    const char* Filtro;
    bool SOBRESCREVE;
};
const char* filterOf(const FixedLine& Line, bool Estrutura2018);

// The bimester chosen in the main window (1 to 6).
int chosenBimester();

// Reopens Lines on the rows of Bimestre in Table, runs WriteFixedLines, closes the Sections with
// their :BIM set to Bimestre and goes to the first line.
void initialiseBimester(db::ClientDataSet& Lines, const std::string& Table, int Bimestre,
                        std::span<db::ClientDataSet* const> Sections, const std::function<void()>& WriteFixedLines);

// Locates the line (BIM, GRUPO, SEQ) in Lines and refreshes its filter (and caption when
// SOBRESCREVE), or appends it with the Zeroed fields set to 0.
void loadLine(db::ClientDataSet& Lines, int BIM, int GRUPO, int SEQ, const std::string& DESCR,
              const std::string& FILTRO, bool SOBRESCREVE, std::initializer_list<const char*> Zeroed);

// Marks SEQ, GRUPO and BIM of a line being saved as updatable, searched and key columns; a row
// without these columns (not a line) is left as it is.
void markLineKey(db::UpdateRow& Row);

// The posting guard: a row without group is cancelled and the post aborted.
void dropLineWithoutGroup(db::ClientDataSet& DataSet);

// The SQL that sums one line's filter for one month (First: the bimester's first month).
using MonthSql = std::function<std::string(const std::string& Filtro, std::int64_t Grupo, int Mes, bool First)>;

// Asks Question, then fills VALOR1 and VALOR2 of every line with a filter from the ledger through
// dmPrev.qratualiza (a line without filter gets zeros), and tells that it is done.
void importAmounts(db::ClientDataSet& Lines, const char* Question, const MonthSql& Sql);

}  // namespace bimonthly
