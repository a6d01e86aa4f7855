#include "platform/ui/SaveFileDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace ui {

namespace {

// The columns of Qt's file list.
enum Column { Name, Size, Type, DateModified };

// The file list with its sizes and dates written in a locale of choice.
class LocalizedFileList : public QIdentityProxyModel {
public:
    LocalizedFileList(const QLocale& locale, QObject* parent) : QIdentityProxyModel(parent), locale_(locale) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == DateModified) {
            const QDateTime modified = files->lastModified(source);
            return modified.isValid() ? locale_.toString(modified, QLocale::ShortFormat) : QString();
        }
        if (index.column() == Size && !files->isDir(source)) return locale_.formattedDataSize(files->size(source));
        return QIdentityProxyModel::data(index, role);
    }

private:
    QLocale locale_;
};

}  // namespace

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QStringList& filters,
                        QString* selectedFilter)
{
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setProxyModel(new LocalizedFileList(dialog.locale(), &dialog));
    dialog.setNameFilters(filters);
    if (selectedFilter && !selectedFilter->isEmpty()) dialog.selectNameFilter(*selectedFilter);
    const QFileInfo file(proposed);
    dialog.setDirectory(file.absolutePath());
    dialog.selectFile(file.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

}  // namespace ui
