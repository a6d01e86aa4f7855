// The preview's save and print dialogs on the plain X server, worked with the real pointer and keys: the file
// lists of the save dialog and of the print dialog's chooser in Portuguese with Brazilian dates and sizes, in
// columns that show them whole and keep the width the user gives them; a print to a file proposed in the folder
// saved to last.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrintDialog>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ListFixture.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/ChoiceDialog.h"

namespace {

using xtest::buttonOf;
using xtest::holdsInputFocus;
using xtest::middle;
using xtest::visible;

// Sets a file's or a folder's modification time.
void setModified(const QString& path, const QDateTime& when)
{
    const timeval times[2] = {{static_cast<time_t>(when.toSecsSinceEpoch()), 0},
                              {static_cast<time_t>(when.toSecsSinceEpoch()), 0}};
    ASSERT_EQ(utimes(QFile::encodeName(path).constData(), times), 0) << path.toStdString();
}

// A line of the file list as the dialog shows it.
struct Listed {
    std::string size;
    std::string type;
    std::string modified;
};

// The lines of a file dialog's list by name, once its types and dates are known.
std::map<std::string, Listed> listed(QFileDialog* dialog)
{
    std::map<std::string, Listed> lines;
    auto* view = dialog ? dialog->findChild<QTreeView*>("treeView") : nullptr;
    if (!view || !view->isVisible()) return lines;
    const QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
        auto text = [&](int column) { return m->index(r, column, view->rootIndex()).data().toString().toStdString(); };
        if (text(2).empty() || text(3).empty()) return {};
        lines[text(0)] = {text(1), text(2), text(3)};
    }
    return lines;
}

// The texts of a column of the file list, its title first, that do not show whole in the part of its width
// in view: the title between the header's margins, each text between the margins of its cell.
std::vector<std::string> cutTexts(QTreeView* view, int column)
{
    std::vector<std::string> cut;
    const int width = std::min(view->columnWidth(column),
                               view->viewport()->width() - view->header()->sectionViewportPosition(column));
    const QStyle* style = view->style();
    const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
    if (view->header()->fontMetrics().horizontalAdvance(title) +
            2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->header()) >
        width)
        cut.push_back(title.toStdString());
    const int cellMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
        const QString text = m->index(r, column, view->rootIndex()).data().toString();
        if (view->fontMetrics().horizontalAdvance(text) + cellMargins > width) cut.push_back(text.toStdString());
    }
    return cut;
}

class PreviewFileDialogsTest : public xtest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        // The user's documents, where the first save dialog opens.
        documents = folders.home() + "/Documents";
        ASSERT_TRUE(QDir().mkpath(documents + "/Sub"));
        QFile pdf(documents + "/modelo.pdf");
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n" + QByteArray(1527, ' '));  // 1536 bytes
        pdf.close();
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 30));
        setModified(documents + "/Sub", when);
        setModified(documents + "/modelo.pdf", when);
    }

    // The preview of Annex II, opened with a click on the list, then its button of that caption clicked.
    static void openPreviewAndClick(xtest::RealUser& user, const QString& button)
    {
        clickItem(user, 0);
        clickIn<ui::ChoiceDialog>(user, "choice dialog", "&Visualizar");
        clickIn<report::PreviewWindow>(user, "preview", button);
    }

    // Clicks "Cancelar" in the dialog, then Escape closes the preview.
    template <class Dialog>
    static void cancelAndClosePreview(xtest::RealUser& user)
    {
        clickIn<Dialog>(user, "dialog cancelled", "Cancelar");
        escapeAfter<Dialog>(user);
    }

    QString documents;
};

// How a file dialog is opened from the preview: with its button, then, in the print dialog, with the button
// beside the output file.
struct Opening {
    const char* name;
    QString button;
    bool printDialogsChooser;
};

const Opening kOpenings[] = {
    {"SaveDialog", "Salvar...", false},
    {"PrintDialogsChooser", "Imprimir...", true},
};

void PrintTo(const Opening& o, std::ostream* os)
{
    *os << o.name;
}

class FileListTest : public PreviewFileDialogsTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(FileListTest, ListsTypesInPortugueseAndBrazilianDatesInColumnsThatShowThem)
{
    const Opening& o = GetParam();
    std::map<std::string, Listed> lines;
    std::map<int, std::vector<std::string>> cut;
    xtest::RealUser user;
    openPreviewAndClick(user, o.button);
    if (o.printDialogsChooser) {
        user.then(
            "print dialog",
            [] {
                auto* d = visible<QPrintDialog>();
                return d && QApplication::activeModalWidget() == d && holdsInputFocus(d);
            },
            [] {
                auto* b = buttonOf<QAbstractButton>(visible<QPrintDialog>(), "...");
                ASSERT_NE(b, nullptr);
                xtest::clickAt(b, middle(b));
            });
    }
    user.then(
        "file dialog listing the documents",
        [&] {
            auto* d = visible<QFileDialog>();
            if (!d || !holdsInputFocus(d)) return false;
            lines = listed(d);
            return lines.count("Sub") && lines.count("modelo.pdf");
        },
        [&] {
            auto* view = visible<QFileDialog>()->findChild<QTreeView*>("treeView");
            for (int column : {1, 2, 3}) cut[column] = cutTexts(view, column);
        });
    clickIn<QFileDialog>(user, "file dialog cancelled", "Cancelar");
    if (o.printDialogsChooser) {
        clickIn<QPrintDialog>(user, "print dialog cancelled", "Cancelar");
        escapeAfter<QPrintDialog>(user);
    } else {
        escapeAfter<QFileDialog>(user);
    }
    work(user);

    const std::map<std::string, Listed> expected = {
        {"Sub", {"", "Pasta", "05/03/2024 14:30"}},
        {"modelo.pdf", {"1,50 KiB", "Documento PDF", "05/03/2024 14:30"}},
    };
    for (const auto& [name, line] : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(lines.count(name));
        EXPECT_EQ(lines[name].size, line.size);
        EXPECT_EQ(lines[name].type, line.type);
        EXPECT_EQ(lines[name].modified, line.modified);
    }
    const std::map<int, std::vector<std::string>> nothingCut = {{1, {}}, {2, {}}, {3, {}}};
    EXPECT_EQ(cut, nothingCut);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileListTest, ::testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

// A column of the save dialog's list narrowed by the user with the pointer keeps its width when a file comes
// into the folder shown.
TEST_F(PreviewFileDialogsTest, NarrowedColumnKeepsItsWidthWhileTheListChanges)
{
    constexpr int kType = 2;  // the column of the types
    constexpr int kNarrower = 30;
    int before = -1, narrowed = -1, after = -1;
    QHeaderView* header = nullptr;
    xtest::RealUser user;
    openPreviewAndClick(user, "Salvar...");
    user.then(
        "save dialog listing the documents",
        [&] {
            auto* d = visible<QFileDialog>();
            return d && holdsInputFocus(d) && listed(d).count("modelo.pdf");
        },
        [&] {
            header = visible<QFileDialog>()->findChild<QTreeView*>("treeView")->header();
            before = header->sectionSize(kType);
            // The pointer takes the column's right edge and drags it to the left.
            const int edge = header->sectionViewportPosition(kType) + before - 1;
            const int y = header->viewport()->height() / 2;
            xtest::moveTo(header->viewport(), {edge, y});
            xtest::xdotool({"mousedown", "1"});
            xtest::moveTo(header->viewport(), {edge - kNarrower / 2, y});
            xtest::moveTo(header->viewport(), {edge - kNarrower, y});
            xtest::xdotool({"mouseup", "1"});
        });
    user.then(
        "column narrowed", [&] { return header->sectionSize(kType) < before; },
        [&] {
            narrowed = header->sectionSize(kType);
            QFile pdf(documents + "/novo.pdf");
            ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
            pdf.write("%PDF-1.4\n");
        });
    user.then(
        "the new file listed",
        [&] {
            auto* d = visible<QFileDialog>();
            return d && listed(d).count("novo.pdf");
        },
        [&] { after = header->sectionSize(kType); });
    clickIn<QFileDialog>(user, "file dialog cancelled", "Cancelar");
    escapeAfter<QFileDialog>(user);
    work(user);

    EXPECT_EQ(narrowed, before - kNarrower);
    EXPECT_EQ(after, narrowed);
}

TEST_F(PreviewFileDialogsTest, PrintToFileIsProposedInTheFolderSavedToLast)
{
    QString proposed;
    xtest::RealUser user;
    openPreviewAndClick(user, "Salvar...");
    user.then(
        "save dialog",
        [] {
            auto* d = visible<QFileDialog>();
            return d && holdsInputFocus(d);
        },
        [] {
            // A name typed in a folder of the documents.
            xtest::keys({"ctrl+a"});
            xtest::xdotool({"type", "--delay", "50", "Sub/saida.pdf"});
            xtest::keys({"Return"});
        });
    user.then(
        "saved, print dialog opened",
        [&] {
            auto* p = visible<report::PreviewWindow>();
            return !visible<QFileDialog>() && QFile::exists(documents + "/Sub/saida.pdf") && p && holdsInputFocus(p);
        },
        [] {
            auto* b = buttonOf<QAbstractButton>(visible<report::PreviewWindow>(), "Imprimir...");
            ASSERT_NE(b, nullptr);
            xtest::clickAt(b, middle(b));
        });
    user.then(
        "print dialog",
        [&] {
            auto* d = visible<QPrintDialog>();
            if (!d || !holdsInputFocus(d)) return false;
            auto* file = d->findChild<QLineEdit*>("filename");
            proposed = file ? file->text() : QString();
            return true;
        },
        [] {});
    cancelAndClosePreview<QPrintDialog>(user);
    work(user);

    EXPECT_EQ(proposed.toStdString(), (documents + "/Sub/Anexo II - 3º bimestre 2012.pdf").toStdString());
}

}  // namespace
