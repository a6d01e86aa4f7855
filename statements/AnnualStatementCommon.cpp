/*
 * Supplies what the annual statements share: the working year, closing period and fund unit read
 * from the database, the opening and emptying of their row tables, and the frame of their
 * landscape reports. The report pieces are closures. LandscapeSetup binds the client's entity
 * block into a page header, FramedHalf wraps a row table in a section with TOT and GRUPO groups,
 * and LayOutHalves sets two sections side by side. Several closures hold a row table by reference,
 * so the table must outlive its section.
 */
#include "statements/AnnualStatementCommon.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "app/AmountOnLine.h"
#include "app/uFuncoes.h"
#include "app/udmPrev.h"
#include "platform/core/Value.h"
#include "platform/ui/Dialogs.h"

using namespace report;

namespace annual {

namespace {

// The last day of the closing month MES_FINAL of the year EXERCICIO, as "dd.mm.yyyy".
std::string EndDate(int MES_FINAL, const std::string& EXERCICIO)
{
    char mes[8];
    // The month is padded to two digits, so 3 becomes "03"; the year is kept as the text it was
    // given.
    std::snprintf(mes, sizeof mes, "%02d", MES_FINAL);
    const auto ano = static_cast<std::uint16_t>(StrToInt(EXERCICIO));
    return std::to_string(ULTIMO_DIA_MES(static_cast<std::uint16_t>(MES_FINAL), ano)) + "." + mes + "." + EXERCICIO;
}

// The client's entity block as the page headers show it.
report::EntityHeader ClientEntity()
{
    const ::EntityHeader cliente = dmPrev->ppCliente();
    const ReportLogo logo = dmPrev->ppLogo();
    report::EntityHeader h;
    h.name = cliente.CLNT1;
    h.address = cliente.ENDERE;
    h.city = cliente.CID;
    h.taxNumber = cliente.CGC;
    h.year = cliente.MEXER;
    h.showLogo = logo.MOSTRA;
    // An empty logo leaves h.logo unset rather than sharing an empty buffer.
    if (!logo.LOGO.empty()) h.logo = std::make_shared<const std::vector<unsigned char>>(logo.LOGO);
    return h;
}

}  // namespace

std::string YearFromClient(db::Query& cliente)
{
    // Closing first makes open run the query again, so the value read is current.
    cliente.close();
    cliente.open();
    const std::string ano = cliente.fieldByName("mexer").asString();
    cliente.close();
    return ano;
}

bool ClosedPeriod(const std::string& EXERCICIO, int& MES_FINAL, std::string& DATA_FINAL)
{
    if (!dmPrev->VERIFICA_FINALIZACAO(MES_FINAL)) return false;
    DATA_FINAL = EndDate(MES_FINAL, EXERCICIO);
    return true;
}

FundUnit PensionFundUnit(db::Query& q)
{
    // The unique_ptr never frees q: its deleter only closes it, so the query is closed on every
    // return and when an error is thrown.
    const auto fecha = [](db::Query* consulta) { consulta->close(); };
    const std::unique_ptr<db::Query, decltype(fecha)> closes(&q, fecha);
    q.close();
    q.setSql("SELECT * FROM TABEMPRESA WHERE TIPO = 8");
    q.open();
    if (q.isEmpty()) return {};
    return {true, q.fieldByName("EMPRESA").asString()};
}

std::string UnitFilter(db::Query& q)
{
    const FundUnit unidade = PensionFundUnit(q);
    // For example, unit 12 gives " AND CONDIA_TCE.UG=12".
    return unidade.found ? " AND CONDIA_TCE.UG=" + unidade.EMPRESA : std::string();
}

void EmptySides(db::ClientDataSet& ativo, Currency& totalAtivo, db::ClientDataSet& passivo, Currency& totalPassivo)
{
    totalAtivo = Currency();
    totalPassivo = Currency();
    ativo.close();
    ativo.createDataSet();
    passivo.createDataSet();
}

void OpenRows(db::Query& query, db::Provider& provider, db::ClientDataSet& cds, const std::string& sql)
{
    // The query and the table are closed before the SQL changes; the provider is given the query's
    // new text before cds.open fetches the rows.
    query.close();
    cds.close();
    query.setSql(sql);
    provider.sql = query.sql();
    cds.open();
}

void ShowReconcileError(const std::exception& E, db::ReconcileAction& Action)
{
    ui::showMessage(std::string("Atenção: O seguinte erro ocorreu: \r\r") + E.what() + "\r" + "\r" +
                        "Operação Cancelada !!!",
                    "", ui::Icon::None);
    Action = db::ReconcileAction::Skip;
}

double HalfWidth(double width)
{
    // For example, a 280 wide band gives two halves of 138 with kGap between them.
    return (width - kGap) / 2;
}

PageSetup LandscapeSetup(const std::string& title, PageHeader header)
{
    const report::EntityHeader h = ClientEntity();
    PageSetup setup;
    setup.title = title;
    setup.orientation = Orientation::Landscape;
    setup.margin = 6.35;
    setup.previewZoom = PreviewZoom::PageWidth;
    // The header captures h by value, so every page reuses the entity block that was read once
    // here.
    setup.header = [h, header = std::move(header)](const PageInfo& info, double width) {
        return header(h, info, width);
    };
    return setup;
}

double DrawPageHeading(Band& b, const report::EntityHeader& h, const PageInfo& info, double width,
                       const PageHeading& heading)
{
    const EntityBlock bloco = drawEntityHeader(b, h);
    b.text(width - heading.counterWidth, 0, heading.counterWidth, pageText("Pag. {nn} de {mm}", info),
           heading.counterFont, Align::Right);
    // The title starts 1 below the entity block, the rule 1 below the title, and the side headings
    // 0.5 below the rule.
    double y = bloco.bottom + 1;
    y = b.text(0, y, width, heading.title, heading.titleFont, Align::Center).bottom() + 1;
    b.rule(0, y, width);
    const double metade = HalfWidth(width);
    b.text(0, y + 0.5, metade, heading.leftSide, heading.sideFont, Align::Center);
    b.text(metade + kGap, y + 0.5, metade, heading.rightSide, heading.sideFont, Align::Center);
    return y;
}

Band TitleAndValueHeader(const report::EntityHeader& h, const PageInfo& info, double width,
                         const PageHeading& heading, double lineHeight, double columnWidth, const Font& captionFont)
{
    Band b(width);
    double y = DrawPageHeading(b, h, info, width, heading);
    const double metade = HalfWidth(width);
    y += 0.5 + lineHeight;
    // x is the left edge of each half. The caption takes the first half of that half, and VALOR is
    // right-aligned in the last columnWidth, ending 1 short of the half's edge.
    for (double x : {0.0, metade + kGap}) {
        b.text(x, y, metade / 2, "T I T U L O S", captionFont);
        b.text(x + metade - columnWidth, y, columnWidth - 1, "VALOR", captionFont, Align::Right);
    }
    y += lineHeight;
    b.rule(0, y, width);
    b.setMinHeight(y + 1);
    return b;
}

Band RuleFooter(double width)
{
    Band b(width, 1.5);
    b.rule(0, 0.5, width);
    return b;
}

void DrawMiddleRule(Band& page, const PageArea& area, double headingBlock)
{
    const double topo = area.top - headingBlock;
    const double fim = std::max(area.contentBottom, area.top);
    // The line runs through the middle of the gap: a width of 280 puts it at left + 138 + 2 = left
    // + 140.
    const double x = area.left + HalfWidth(area.width) + kGap / 2;
    page.line(x, topo, x, fim);
}

Section RowsOf(const db::ClientDataSet& cds, std::vector<const char*> amountFields)
{
    Section s;
    // An inactive table counts as having no rows, and with printWhenEmpty false the section then
    // prints nothing.
    s.rowCount = cds.active() ? static_cast<size_t>(cds.recordCount()) : 0;
    s.printWhenEmpty = false;
    // cds is captured by reference, so the table must outlive the section; a row's amounts are
    // read through valueAt by the row's index.
    s.amounts = [&cds, campos = std::move(amountFields)](size_t row) {
        std::vector<Currency> v;
        for (const char* campo : campos) v.push_back(cds.valueAt(static_cast<int>(row), campo).asCurrency());
        return v;
    };
    return s;
}

std::string CurrentText(const db::ClientDataSet& cds, const char* field)
{
    return cds.fieldByName(field).asString();
}

std::string TextAt(const db::ClientDataSet& cds, size_t row, const char* field)
{
    return cds.valueAt(static_cast<int>(row), field).asString();
}

std::function<std::string(size_t)> FieldText(const db::ClientDataSet& cds, const char* field)
{
    return [&cds, field](size_t row) { return TextAt(cds, row, field); };
}

std::function<bool(size_t)> RuleAtRow(db::ClientDataSet& cds, std::function<bool()> rule)
{
    return [&cds, rule = std::move(rule)](size_t row) {
        // setRecNo counts from 1, so row 0 moves to the first record; the rule then reads the
        // fields of that current record.
        cds.setRecNo(static_cast<int>(row) + 1);
        return rule();
    };
}

Section FramedHalf(db::ClientDataSet& cds, const HalfFrame& frame)
{
    Section s = RowsOf(cds, {"SALDO"});
    // The frame's values are copied into the closures, so frame need not outlive the section, but
    // cds must.
    const auto line = frame.line;
    const double height = frame.lineHeight;
    const double column = frame.columnWidth;

    Group tot;
    tot.key = FieldText(cds, "TOT");
    {
        auto visivel = RuleAtRow(cds, frame.realSumRule);
        // The TOT footer is shown only where realSumRule holds on the group's row.
        tot.footerVisible = [visivel](const GroupContext& g) { return visivel(g.row); };
    }
    tot.footer = [line, height, column, caption = frame.realSumCaption, mask = frame.realSumMask](
                     const GroupContext& g, double w) {
        Band b(w, height + 1.5);
        b.rule(w - column, 0.3, w - 1);
        b.place(line(w, caption, g.sum(), mask), 0, 0.8);
        return b;
    };
    tot.repeatHeader = false;

    Group grupo;
    grupo.key = FieldText(cds, "GRUPO");
    grupo.header = [line, &cds, mask = frame.amountMask](const GroupContext& g, double w) {
        return line(w, TextAt(cds, g.row, "GRUPO"), g.sum(), mask);
    };
    grupo.footer = [](const GroupContext&, double w) { return Band(w, 1.2); };
    grupo.repeatHeader = frame.repeatGrupo;

    s.groups = {tot, grupo};

    s.summary = [line, height, column, mask = frame.totalMask](const GroupContext& all, double w) {
        Band b(w, height + 2);
        b.rule(w - column, 0.5, w - 1);
        b.place(line(w, "TOTAL", all.sum(), mask), 0, 1);
        return b;
    };
    return s;
}

void LayOutHalves(ReportLayout& layout, const Section& left, const Section& right, double separatorWidth)
{
    // Each side gets half the body width, with kGap between the sides and a separator of
    // separatorWidth.
    SideBySide lados = layout.body().split(HalfWidth(layout.bodyWidth()), kGap, separatorWidth);
    // Every row is in range; a sum of a side that is not stops at its total.
    amountsOfLine("TOTAL", [&] {
        left.layout(lados.left);
        right.layout(lados.right);
    });
    layout.body().join(lados);
}

}  // namespace annual
