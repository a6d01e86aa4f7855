// The store of a new bimester of Annex II (37 lines, each with its key): the statements it runs and
// the time it takes, for each of the six bimesters on the embedded engine.
#include <QComboBox>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "statements/Uanexo4.h"
#include "statements/udmPrevAnexoII.h"
#include "support/Installation.h"
#include "support/QtApp.h"

int main()
{
    using Clock = std::chrono::steady_clock;
    testsupport::ensureQtApp();
    testdb::Installation inst("2018");
    inst.createDatabases();
    ui::ScriptedDialogs dialogs;
    std::vector<double> times;
    std::vector<std::uint64_t> statements;
    int lines = 0;
    testprog::runProgram(testprog::kLauncher, [&] {
        for (int b = 0; b < 6; ++b) {
            PrincipalPrev->cbBim->setCurrentIndex(b);
            auto form = std::make_unique<Tfrmanexo4>(PrincipalPrev);
            lines = dmPrevAnexoII->CDSMES.ChangeCount();
            const std::uint64_t before = db::statementsRun();
            const auto t = Clock::now();
            form->btnOkClick();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
            statements.push_back(db::statementsRun() - before);
        }
    });
    std::printf("store of a new bimester of Annex II (%d lines, key table present), embedded engine:\n", lines);
    for (size_t b = 0; b < times.size(); ++b)
        std::printf("  bimester %zu: %llu statements, %.1f ms\n", b + 1,
                    static_cast<unsigned long long>(statements[b]), times[b]);
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty()) {
        // Of an even count, the mean of the two middle values.
        const size_t m = sorted.size() / 2;
        const double median = sorted.size() % 2 ? sorted[m] : (sorted[m - 1] + sorted[m]) / 2;
        std::printf("median: %.1f ms\n", median);
    }
    if (!dialogs.shown().empty()) std::printf("[a message was shown: %s]\n", dialogs.shown().front().text.c_str());
    return 0;
}
