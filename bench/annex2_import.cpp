// Annex II on a large ledger: the import's sums through our layer beside isql-fb running the same SQL
// texts, and the time to lay out the report and write its PDF.
#include <QComboBox>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/BaseDados.h"
#include "IsqlRun.h"
#include "app/ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/core/Text.h"
#include "platform/report/Renderer.h"
#include "platform/ui/ScriptedDialogs.h"
#include "statements/Uanexo4.h"
#include "statements/udmPrevAnexoII.h"
#include "support/Installation.h"
#include "support/QtApp.h"

namespace {
using Clock = std::chrono::steady_clock;
// Seconds from t to now on the steady clock.
double since(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Each of the two fills inserts this many rows, so the ledger gains 400,000 in all.
const int kEntries = 200000;

// Revenue over the fichas of annex2_ledger.sql (both codifications, other company, extra-budgetary),
// expenses over its expense fichas with the classifications the lines filter; all over the year.
const char* const kReceitas =
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %d) DO BEGIN "
    "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES ("
    "CASE MOD(:I, 20) WHEN 0 THEN 801 WHEN 1 THEN 802 WHEN 2 THEN 803 WHEN 3 THEN 804 WHEN 4 THEN 805 "
    "WHEN 5 THEN 806 WHEN 6 THEN 807 WHEN 7 THEN 808 WHEN 8 THEN 809 WHEN 9 THEN 901 WHEN 10 THEN 902 "
    "WHEN 11 THEN 903 WHEN 12 THEN 904 WHEN 13 THEN 905 WHEN 14 THEN 906 WHEN 15 THEN 907 WHEN 16 THEN 950 "
    "WHEN 17 THEN 951 WHEN 18 THEN 960 ELSE 961 END, "
    "DATEADD(MOD(:I, 365) DAY TO DATE '2018-01-01'), 10 + MOD(:I, 1000) / 100.0); I = I + 1; END END";
const char* const kDespesas =
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C VARCHAR(30); BEGIN WHILE (I < %d) DO BEGIN "
    "C = CASE MOD(:I, 10) WHEN 0 THEN '3.3.90.01.00' WHEN 1 THEN '3.1.90.11.00' WHEN 2 THEN '3.3.90.30.00' "
    "WHEN 3 THEN '3.3.90.39.03' WHEN 4 THEN '3.3.20.01.00' WHEN 5 THEN '3.3.90.08.00' WHEN 6 THEN '3.1.90.01.00' "
    "WHEN 7 THEN '3.1.90.05.00' WHEN 8 THEN '4.4.90.52.00' ELSE '3.3.90.05.00' END; "
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC, CATEGORIA) VALUES (100000 + :I, "
    "CASE WHEN MOD(:I, 11) = 10 THEN 101 ELSE 711 + MOD(:I, 10) END, "
    "DATEADD(MOD(:I, 365) DAY TO DATE '2018-01-01'), 5 + MOD(:I, 700) / 100.0, :C, :C); I = I + 1; END END";

// The pattern's single %d takes n. snprintf cuts anything past 2048 bytes, so the expanded block
// must fit in the buffer.
std::string format(const char* pattern, int n)
{
    char buf[2048];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}
}  // namespace

int main()
{
    testsupport::ensureQtApp();
    testdb::Installation inst("2018");
    inst.createYearDatabase({"qorv_schema.sql", "qorv_base_seed.sql", "annex2_ledger.sql"});
    inst.createChartDatabase();
    auto t0 = Clock::now();
    // Filled through the installation before the program runs, so the import's timing holds no
    // inserts.
    inst.exec(format(kReceitas, kEntries));
    inst.exec(format(kDespesas, kEntries));
    const double fill = since(t0);

    // Answers are queued with answer() below for the dialogs the import shows, in the order given,
    // so no user is needed.
    ui::ScriptedDialogs dialogs;
    double ours = 0, layout = 0, pdf = 0;
    int lines = 0, pages = 0;
    std::vector<std::string> sqls;
    std::string charset;  // the program's connection character set, which isql-fb is given too
    testdb::TempDir out;
    testprog::runProgram(testprog::kLauncher, [&] {
        charset = DM->Conexao.params.charset;
        // Index 2 is paired with b = 3 below, so the texts built there match what the import asks
        // for.
        PrincipalPrev->cbBim->setCurrentIndex(2);
        auto form = std::make_unique<Tfrmanexo4>(PrincipalPrev);
        db::ClientDataSet& mes = dmPrevAnexoII->CDSMES;
        // The SQL texts the import sends, for isql-fb.
        const int b = 3;
        // Lines with a blank FILTRO are skipped and neither counted nor sent to isql-fb.
        for (mes.first(); !mes.eof(); mes.next()) {
            const std::string filtro = text::trim(mes.fieldByName("FILTRO").asString());
            if (filtro.empty()) continue;
            ++lines;
            const std::int64_t grupo = mes.fieldByName("GRUPO").asInteger();
            // Each line gives two texts, for 2*b-1+i = 5 and 6. Groups 1 and 4 are revenue sums
            // with the "R" company filter; the others are expense sums with "I", flagged true for
            // the first of the two.
            for (int i = 0; i < 2; ++i)
                sqls.push_back(grupo == 1 || grupo == 4
                                   ? TdmPrevAnexoII::SqlReceita(filtro, 2 * b - 1 + i, dmPrev->RETORNA_FILTRO("R"))
                                   : TdmPrevAnexoII::SqlDespesa(filtro, 2 * b - 1 + i, i == 0,
                                                                dmPrev->RETORNA_FILTRO("I")));
        }
        dialogs.answer(ui::Button::Yes);
        dialogs.answer(ui::Button::Ok);
        auto t = Clock::now();
        // Only the import is timed; btnOkClick follows outside the measurement.
        dmPrevAnexoII->Importa_AnexoII();
        ours = since(t);
        form->btnOkClick();

        t = Clock::now();
        // Lays out after the import and btnOkClick, so it prints what they stored.
        const report::Document doc = dmPrevAnexoII->relatorio();
        layout = since(t);
        pages = static_cast<int>(doc.pages.size());
        t = Clock::now();
        report::writePdf(doc, out.file("AnexoII.pdf"));
        pdf = since(t);
    });

    const IsqlRun isql = runIsql(sqls, charset, out.file("import.sql"), inst.yearDatabase());

    std::printf("ledger: %d revenue and %d expense entries (filled in %.1f s)\n", kEntries, kEntries, fill);
    // sqls.size() is twice lines, one pair per counted line.
    std::printf("import (our layer): %d lines, %zu sums in %.3f s\n", lines, sqls.size(), ours);
    std::printf("isql-fb, same SQL : %zu sums in %.3f s (including its attach)%s\n", sqls.size(), isql.seconds,
                isql.ok ? "" : " [isql-fb failed]");
    std::printf("character set, the program's connection and isql-fb alike: %s\n", charset.c_str());
    std::printf("report: layout of %d page(s) in %.1f ms, PDF written in %.1f ms\n", pages, layout * 1000, pdf * 1000);
    return 0;
}
