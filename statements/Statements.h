#pragma once
// Puts the annexes and the annual statements into the main window's lists.
void RegisterStatements();
void RegisterBimonthlyAnnexes();
void RegisterAnnualStatements();
