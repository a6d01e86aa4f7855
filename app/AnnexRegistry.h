#pragma once
// The bimonthly annexes that the main window's list opens, by list index. The statements library
// registers them at start-up (RegisterStatements); the main window only looks them up.
#include <QWidget>
#include <functional>
#include <memory>

struct BimonthlyAnnex {
    // Creates the entry form owned by the main window; its creation loads the chosen bimester.
    std::function<QWidget*(QWidget* owner)> CreateForm;
    // Previews the annex's report (the entry form exists meanwhile).
    std::function<void()> PrintReport;
    // Create and destroy the annex's data module with the program block (optional).
    std::function<void()> CreateDataModule;
    std::function<void()> DestroyDataModule;
};

void RegisterBimonthlyAnnex(int index, BimonthlyAnnex annex);
// Nullptr when nothing is registered at the index.
const BimonthlyAnnex* FindBimonthlyAnnex(int index);
