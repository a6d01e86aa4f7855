#pragma once
// The annual statements that the main window's list computes and previews, by list index. The
// statements library registers them at start-up (RegisterStatements).
#include <QWidget>
#include <functional>

struct AnnualStatement {
    // Creates the statement form owned by the main window; its creation computes every row.
    std::function<QWidget*(QWidget* owner)> CreateForm;
    // Previews the form's report.
    std::function<void(QWidget& form)> PrintReport;
};

void RegisterAnnualStatement(int index, AnnualStatement statement);
// Nullptr when nothing is registered at the index.
const AnnualStatement* FindAnnualStatement(int index);
