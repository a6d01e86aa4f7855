#pragma once
// The save dialog: Qt's own file dialog (the same under every desktop), whose file list the application
// makes readable as every file dialog's (FileDialogLists).
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

// Asks for a file to save to, proposing `proposed` (folder and name). filters: "Arquivo PDF (*.pdf)", ...;
// selectedFilter: the filter proposed, then the one chosen. Returns the path chosen, empty when cancelled.
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QStringList& filters,
                        QString* selectedFilter = nullptr);

}  // namespace ui
