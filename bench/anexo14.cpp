// The balance sheet on a diary of 1,000,000 entries: the statement's computation beside isql-fb running the
// same SQL texts, the report's layout and PDF, and the process's peak memory (the embedded engine included).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "IsqlRun.h"
#include "app/BaseDados.h"
#include "app/ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/report/Renderer.h"
#include "statements/UBALANCOPATRIMONIAL14.h"
#include "support/Installation.h"
#include "support/QtApp.h"

namespace {
using Clock = std::chrono::steady_clock;
// Seconds from t to now on the steady clock, which system clock changes cannot move, so every
// timing below uses it.
double since(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Rows the diary fill inserts in one EXECUTE BLOCK. The count is also printed with the fill's
// time.
const int kEntries = 1000000;

// Posting accounts under the fixture's level-6 accounts: 40 each, six families.
struct Family {
    const char* prefix;  // seven digits; two more make the account
    const char* n2;
    const char* n3;
    const char* n4;
    const char* n5;
    const char* n6;
};
// Each family yields 40 level-7 accounts, the prefix plus LPAD of 0 to 39, with the ancestors
// given here. For example, I = 7 of the first family gives BALCO '111120107' under the level-6
// account '111120100'.
const Family kFamilies[] = {
    {"1111201", "110000000", "111000000", "111100000", "111120000", "111120100"},
    {"1111401", "110000000", "111000000", "111100000", "111140000", "111140100"},
    {"1121101", "110000000", "112000000", "112100000", "112110000", "112110100"},
    {"1151101", "110000000", "115000000", "115100000", "115110000", "115110100"},
    {"1421101", "140000000", "142000000", "142100000", "142110000", "142110100"},
    {"2225101", "220000000", "222000000", "222500000", "222510000", "222510100"},
};

// Entries of UG 7 (one in ten of UG 1) over the year, on the six families, on accounts that only single-row
// lines read, and on accounts that no line reads; one in a thousand has IE 34.
void fillDiary(const std::string& path)
{
    db::Connection c;
    c.params = testdb::ownerParams(path);
    c.connect();
    // The fixture's IE 33 entries move to year end. The closing month the computation reads from
    // IE 33 is then 12.
    c.execute("UPDATE CONDIA_TCE SET DATAE = '31.12.2012' WHERE IE = 33");
    // UPDATE OR INSERT ... MATCHING (BALCO) updates an account the fixture already has instead of
    // adding a second row. Six families of 40 give 240 accounts.
    for (const Family& f : kFamilies)
        c.execute(std::string("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 40) DO BEGIN "
                              "UPDATE OR INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N2, N3, N4, N5, N6) VALUES ('") +
                  f.prefix + "' || LPAD(:I, 2, '0'), 'Conta ' || :I, 7, '" + f.n2 + "', '" + f.n3 + "', '" + f.n4 +
                  "', '" + f.n5 + "', '" + f.n6 + "') MATCHING (BALCO); I = I + 1; END END");
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE K INTEGER; DECLARE P VARCHAR(7); BEGIN "
              "WHILE (I < " + std::to_string(kEntries) + ") DO BEGIN K = MOD(I, 10); "
              "P = CASE K WHEN 0 THEN '1111201' WHEN 1 THEN '1111401' WHEN 2 THEN '1121101' WHEN 3 THEN '1151101' "
              "WHEN 4 THEN '1421101' WHEN 5 THEN '2225101' WHEN 6 THEN '1161101' WHEN 7 THEN '2121601' "
              "WHEN 8 THEN '3311101' ELSE '4121101' END; "
              "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ("
              "DATEADD(MOD(:I, 366) DAY TO DATE '2012-01-01'), IIF(MOD(:I, 1000) = 999, 34, MOD(:I, 32) + 1), "
              "IIF(MOD(:I, 7) = 3, 1, 7), :P || LPAD(MOD(:I / 10, 40), 2, '0'), MOD(:I, 997) + 0.25, "
              "MOD(:I, 389) + 0.5); "
              "I = I + 1; END END");
    c.disconnect();
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is kilobytes: the peak resident size of this process over its whole life,
    // fill included.
    return u.ru_maxrss;
}
}  // namespace

int main()
{
    testsupport::ensureQtApp();
    testdb::Installation inst("2012");
    // The fixture comes first; the fill then adds to its chart and diary.
    inst.createYearDatabase({"qorv_schema.sql", "anexo14_ledger.sql"});
    inst.createChartDatabase();
    auto t0 = Clock::now();
    fillDiary(inst.yearDatabase());
    // Only the fill is timed here, so its inserts never count toward the statement's computation.
    const double fill = since(t0);

    double compute = 0, layout = 0, pdf = 0;
    size_t ativo = 0, passivo = 0, pages = 0;
    std::vector<std::string> sqls;
    std::string charset;  // the program's connection character set, which isql-fb is given too
    const std::string pdfPath = inst.folder() + "/anexo14.pdf";
    testprog::runProgram(testprog::kLauncher, [&] {
        // Read inside the run so that runIsql writes the texts in the same encoding. For WIN1252
        // it converts them from UTF-8.
        charset = DM->Conexao.params.charset;
        TFRMBALANCOPATRIMONIAL form(PrincipalPrev);
        auto t = Clock::now();
        // Timed alone: the queries and the filling of CDSATIVO and CDSPASSIVO. Layout and PDF are
        // measured separately after it.
        form.FormCreate();
        compute = since(t);
        ativo = static_cast<size_t>(form.CDSATIVO.recordCount());
        passivo = static_cast<size_t>(form.CDSPASSIVO.recordCount());
        t = Clock::now();
        // Lays out from the datasets FormCreate filled, so it must follow that call.
        const report::Document doc = form.relatorio();
        layout = since(t);
        pages = doc.pages.size();
        t = Clock::now();
        report::writePdf(doc, pdfPath);
        pdf = since(t);

        // The same texts the computation ran, in its order.
        sqls.push_back("SELECT  A.*,A.ENDERE||'     -     CNPJ:'||A.CGC AS End_CGC,'Orçamento Programa     -     "
                       "Exercício de  '||A.Mexer as Ano, B.TIPO FROM CADCLI A LEFT JOIN TABEMPRESA B ON B.EMPRESA = "
                       "A.EMPRESA");
        // The closing month, read from the IE 33 entries dated above.
        sqls.push_back("SELECT extract(month from datae) MES FROM condia_tce WHERE IE=33 ");
        sqls.push_back("SELECT * FROM TABEMPRESA WHERE TIPO = 8");
        // The assets side (false) comes first, then liabilities. A line with DETALHAMENTOATE below
        // 1 is one balance sum; otherwise its detail query goes down to that level.
        for (bool lado : {false, true})
            for (const LinhaBalanco& l : lado ? LinhasPassivo() : LinhasAtivo())
                sqls.push_back(l.DETALHAMENTOATE < 1
                                   ? SqlSaldoBalanco(lado, l.X, form.DATA_FINAL, form.FILTRO_UG)
                                   : SqlDetalheBalanco(lado, l.DETALHAMENTOATE, l.X, form.DATA_FINAL, form.FILTRO_UG));
        sqls.push_back(SqlSaldoBalanco(true, "CONDIA_TCE.BALCO LIKE '000%'", form.DATA_FINAL, form.FILTRO_UG));
    });
    // RUSAGE_SELF covers this process only, so isql-fb, started later as a child through system(),
    // adds nothing.
    const long peak = peakKb();

    const IsqlRun isql = runIsql(sqls, charset, inst.folder() + "/anexo14.sql", inst.yearDatabase());

    std::printf("diary: %d generated entries (%.1f s to insert)\n", kEntries, fill);
    std::printf("statement computation: %.3f s (%zu assets rows, %zu liabilities rows, %zu SQL texts)\n", compute,
                ativo, passivo, sqls.size());
    std::printf("isql-fb, same SQL texts: %.3f s (including its attach)%s\n", isql.seconds,
                isql.ok ? "" : " [isql-fb failed]");
    std::printf("character set, the program's connection and isql-fb alike: %s\n", charset.c_str());
    std::printf("report layout: %.3f s, %zu page(s); PDF: %.3f s\n", layout, pages, pdf);
    // Kilobytes over 1024 give megabytes: 524288 prints 512.0 MB.
    std::printf("peak memory: %.1f MB (ru_maxrss, embedded engine included)\n", peak / 1024.0);
    return 0;
}
