#include "platform/ui/FileDialogLists.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScreen>
#include <QTreeView>
#include <algorithm>
#include <memory>

#include "platform/ui/FitToText.h"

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

// Widens the columns of sizes, types and dates to what they show (the names keep the width Qt gives them),
// then the dialog, within the screen, so that the list shows every column.
void fitColumns(QTreeView& view)
{
    for (int column : {Size, Type, DateModified}) fitColumnToItems(view, column);
    const int hidden = view.header()->length() - view.viewport()->width();
    QWidget* dialog = view.window();
    const QScreen* screen = dialog->screen();
    if (hidden <= 0 || !screen) return;
    const QRect room = screen->availableGeometry();
    dialog->resize(std::min(dialog->width() + hidden, room.width()), dialog->height());
    const int beyond = dialog->frameGeometry().right() - room.right();
    if (beyond > 0) dialog->move(std::max(room.left(), dialog->x() - beyond), dialog->y());
}

}  // namespace

void makeFileListReadable(QObject* shown)
{
    auto* dialog = qobject_cast<QFileDialog*>(shown);
    // A dialog of the desktop has no list of Qt's; one given a list of its own keeps it.
    QTreeView* view = dialog ? dialog->findChild<QTreeView*>("treeView") : nullptr;
    if (!view || dialog->proxyModel()) return;
    auto* list = new LocalizedFileList(dialog->locale(), dialog);
    dialog->setProxyModel(list);
    // The rows and what is known of each file come while the dialog shows: the columns are fitted as a folder
    // shows (a folder loaded before shows whole) and once more when it has loaded, not when it is listed again
    // as it changes; in between they keep the widths the user gives them.
    auto awaitingLoad = std::make_shared<bool>(true);
    const auto folderShown = [dialog] { return QDir::cleanPath(dialog->directory().absolutePath()); };
    const auto fitShown = [view, awaitingLoad] {
        fitColumns(*view);
        *awaitingLoad = true;
    };
    if (auto* files = qobject_cast<QFileSystemModel*>(list->sourceModel()))
        QObject::connect(files, &QFileSystemModel::directoryLoaded, view,
                         [view, awaitingLoad, folderShown](const QString& folder) {
                             if (!*awaitingLoad || QDir::cleanPath(folder) != folderShown()) return;
                             *awaitingLoad = false;
                             fitColumns(*view);
                         });
    QObject::connect(dialog, &QFileDialog::directoryEntered, view, fitShown);
    fitShown();
}

}  // namespace ui
