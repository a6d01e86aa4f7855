// Time from the start of the program block to the main window shown, on the sample installation
// (2012 demo ledger, embedded engine). The first start of a process also loads the engine.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/Programa.h"
#include "app/uPrincipalPrev.h"
#include "platform/ui/Application.h"
#include "statements/Statements.h"
#include "support/Installation.h"
#include "support/QtApp.h"

namespace {
using Clock = std::chrono::steady_clock;

// Seconds from the call of the program block to the first turn of its message loop with the main
// window visible.
double oneStart()
{
    Clock::time_point start;
    double shown = -1;
    QTimer turn;
    turn.setSingleShot(true);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (PrincipalPrev && PrincipalPrev->isVisible())
            shown = std::chrono::duration<double>(Clock::now() - start).count();
        ui::application().Terminate();
    });
    turn.start(0);
    start = Clock::now();
    ProgramBlock({"prevcontas", "zv", "x", "JOAO", "DA", "SILVA"});
    return shown;
}
}  // namespace

int main()
{
    testsupport::ensureQtApp();
    RegisterStatements();
    testdb::Installation inst("2012");
    inst.createYearDatabase({"qorv_schema.sql", "qorv_demo_seed.sql"});
    inst.createChartDatabase();

    const double first = oneStart();
    std::vector<double> later;
    for (int i = 0; i < 15; ++i) later.push_back(oneStart());
    if (first < 0 || std::any_of(later.begin(), later.end(), [](double t) { return t < 0; })) {
        std::printf("the main window was not shown\n");
        return 1;
    }
    std::sort(later.begin(), later.end());
    std::printf("program block to main window shown (embedded engine, sample installation):\n");
    std::printf("  first start of the process: %.3f s\n", first);
    std::printf("  later starts: median %.3f s, slowest %.3f s (%zu starts)\n", later[later.size() / 2],
                later.back(), later.size());
    return 0;
}
