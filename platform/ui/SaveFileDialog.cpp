/*
 * Runs a modal Qt file dialog in save mode, starting from the proposed folder, file name and
 * filter, and returns the chosen path and, when asked for, the chosen filter.
 */
#include "platform/ui/SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace ui {

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QStringList& filters,
                        QString* selectedFilter)
{
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (selectedFilter && !selectedFilter->isEmpty()) dialog.selectNameFilter(*selectedFilter);
    const QFileInfo file(proposed);
    dialog.setDirectory(file.absolutePath());
    dialog.selectFile(file.fileName());
    // Cancelling, or accepting with no file, returns an empty path and leaves selectedFilter as it
    // was proposed.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

}  // namespace ui
