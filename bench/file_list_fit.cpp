// The window's time (the main thread's processor time) while a Qt file dialog loads a folder of 10,000 files:
// with Qt's own list, and with the program's list (dates and sizes in the dialog's locale, columns fitted to
// what they show), which the program gives every file dialog as it shows.
#include <time.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "support/QtApp.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kRuns = 11;

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The main thread's processor time from the dialog shown until its folder has loaded and the window has had
// half a second more to settle; -1 when the folder did not load.
double oneLoad(const QString& folder, bool qtsOwnList)
{
    QFileDialog dialog(nullptr, "Salvar como", folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A dialog given a list of its own keeps it: the program's is not set.
    if (qtsOwnList) dialog.setProxyModel(new QIdentityProxyModel(&dialog));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!files) return -1;
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, &loop, [&](const QString& path) {
        if (QDir(path) != QDir(folder) || loaded) return;
        loaded = true;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    const double start = threadMs();
    dialog.show();
    loop.exec();
    const double spent = threadMs() - start;
    dialog.hide();
    return loaded ? spent : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main()
{
    testsupport::ensureQtApp();
    QTemporaryDir dir;
    for (int i = 0; i < kFiles; ++i) {
        QFile f(dir.filePath(QString("relatorio-%1.pdf").arg(i, 5, 10, QChar('0'))));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("%PDF-1.4\n");
    }
    std::vector<double> own, program;
    for (int run = 0; run < kRuns; ++run) {
        own.push_back(oneLoad(dir.path(), true));
        program.push_back(oneLoad(dir.path(), false));
    }
    if (std::any_of(own.begin(), own.end(), [](double t) { return t < 0; }) ||
        std::any_of(program.begin(), program.end(), [](double t) { return t < 0; })) {
        std::printf("the folder did not load\n");
        return 1;
    }
    std::printf("main thread's processor time while a file dialog loads a folder of %d files (median of %d):\n",
                kFiles, kRuns);
    std::printf("  Qt's own list:       %.1f ms\n", median(own));
    std::printf("  the program's list:  %.1f ms (%.1f ms more)\n", median(program), median(program) - median(own));
    return 0;
}
