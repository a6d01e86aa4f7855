#pragma once
// Qt's own file dialogs, wherever the program opens them (its save dialog, the print dialog's chooser of an
// output file): the file list writes its dates and sizes in the dialog's locale (Qt's model writes them in the
// system's), and its columns of sizes, types and dates are widened so that their titles and texts show whole,
// once each time a folder has loaded: a width the user gives a column stays while the list changes.
class QObject;

namespace ui {

// Called with each object about to show: a Qt file dialog that shows its own list gets it readable.
void makeFileListReadable(QObject* shown);

}  // namespace ui
