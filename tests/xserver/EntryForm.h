#pragma once
// The program on the plain X server with Annex II of 2012, and the steps that open an entry form of the
// third bimester as a user does: an item of the bimonthly list (Annex II the first, Annex III the second,
// Annex IV the third), then "&Digitar".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "RealUser.h"
#include "XServer.h"
#include "app/uPrincipalPrev.h"
#include "platform/ui/ChoiceDialog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translations.h"
#include "statements/AnexoIIFixture.h"

namespace xtest {

// An annex as its entry form shows and stores it.
struct Annex {
    const char* name;
    int item;              // of the bimonthly list
    const char* table;     // where its lines are stored
    const char* five;      // "5" as the first amount shows it once Entered
    const char* seven;     // "7" likewise
    const char* question;  // the import's question
    bool noStores;         // "Não" to "Deseja cancelar as alterações?" stores what was typed
};

inline const Annex kAnnexes[] = {
    {"AnexoII", 0, "PREV_ANEXO4", "5,00", "7,00", "Deseja que o programa importe as informações da contabilidade ?",
     false},
    {"AnexoIII", 1, "PREV_ANEXO5", "5", "7", "Deseja que o programa importe as informações da contabilidade?", false},
    {"AnexoIV", 2, "PREV_ANEXO2", "5,00", "7,00", "Deseja que o programa importe as informações da contabilidade?",
     true},
};

inline void PrintTo(const Annex& c, std::ostream* os)
{
    *os << c.name;
}

class EntryFormTest : public anexo2::AnexoIITest {
protected:
    void SetUp() override
    {
        const QString noServer = startXServer();
        ASSERT_TRUE(noServer.isEmpty()) << noServer.toStdString();
        AnexoIITest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        install("2012");
    }

    // Runs the steps as a user with the real dialogs and Qt's texts in Portuguese, as the program starts
    // them, while the program runs on the third bimester.
    void asUser(const std::function<void(RealUser&)>& steps)
    {
        run([&] {
            ui::setDialogs(&ui::qtDialogs());
            const ui::QtTranslations portugues(QLocale(QLocale::Portuguese, QLocale::Brazil));
            RealUser user;
            steps(user);
            user.run();
        });
    }

    // Clicks an item of the bimonthly list once the main window shows.
    static void clickItem(RealUser& user, int item)
    {
        user.then(
            "main window shown",
            [] { return PrincipalPrev->isVisible() && QTest::qWaitForWindowExposed(PrincipalPrev, 0); },
            [item] {
                // The bimonthly page, as the group bar brings it forward.
                PrincipalPrev->PageMain->setCurrentWidget(PrincipalPrev->TabBIMESTRAL);
                QTreeWidget* list = PrincipalPrev->lstBIMESTRAIS;
                clickAt(list->viewport(), list->visualItemRect(list->topLevelItem(item)).center());
            });
    }

    // Once the entry form of the list's item holds the input focus, `form` is set and `act` runs; `form` is null
    // again once the dispatch has freed the form.
    static void openEntryForm(RealUser& user, QPointer<BimonthlyAnnexForm>& form, std::function<void()> act,
                              int item = 0)
    {
        clickItem(user, item);
        user.then(
            "choice dialog", [] { return visible<ui::ChoiceDialog>() != nullptr; },
            [] {
                for (QAbstractButton* b : visible<ui::ChoiceDialog>()->findChildren<QAbstractButton*>())
                    if (b->text() == "&Digitar") clickAt(b, b->rect().center());
            });
        user.then(
            "entry form",
            [&form] {
                form = visible<BimonthlyAnnexForm>();
                return form && QApplication::activeModalWidget() == form && holdsInputFocus(form);
            },
            std::move(act));
    }

    // How many lines of the third bimester a table holds.
    int storedLines(const std::string& table)
    {
        const DataPacket p = select("SELECT COUNT(*) FROM " + table + " WHERE BIM = 3");
        return static_cast<int>(p.rows.at(0).at(0).asInteger());
    }

    // The first month's value of a line (GRUPO, SEQ) of the third bimester as stored, as text ("" when there is
    // none).
    std::string storedValue(const std::string& table, std::pair<int, int> line)
    {
        const DataPacket p = select("SELECT VALOR1 FROM " + table + " WHERE BIM = 3 AND GRUPO = " +
                                    std::to_string(line.first) + " AND SEQ = " + std::to_string(line.second));
        if (p.rows.size() != 1) return "stored " + std::to_string(p.rows.size()) + " times";
        const Value& v = p.rows[0][0];
        if (v.isNull()) return "";
        return table == "PREV_ANEXO5" ? v.asString() : std::to_string(v.asInteger());
    }

    // Once the question shows, its text is kept and "Não" clicked (nothing is done where the form has closed
    // instead); once it is answered and the form, if still open, holds the input focus again, `then` runs.
    static void answerNo(RealUser& user, const QPointer<BimonthlyAnnexForm>& form, std::string& question,
                         std::function<void()> then)
    {
        user.then(
            "the question, or the form closed",
            [&form] {
                auto* box = visible<QMessageBox>();
                return !form || !form->isVisible() || (box && holdsInputFocus(box));
            },
            [&question] {
                auto* box = visible<QMessageBox>();
                if (!box) return;
                question = box->text().toStdString();
                QAbstractButton* no = box->button(QMessageBox::No);
                ASSERT_NE(no, nullptr);
                clickAt(no, no->rect().center());
            });
        user.then(
            "answered",
            [&form] {
                return !visible<QMessageBox>() &&
                       (!form || (QApplication::activeModalWidget() == form && holdsInputFocus(form)));
            },
            std::move(then));
    }
};

inline QPoint middle(QWidget* w)
{
    return w->rect().center();
}

// The cell the grid is on, as "row FIELD".
inline std::string currentCell(BimonthlyAnnexForm& form)
{
    const QModelIndex cell = form.DBGrid1->currentIndex();
    if (!cell.isValid()) return "none";
    return std::to_string(cell.row()) + " " + form.DataSource2->column(cell.column()).field;
}

// GRUPO and SEQ of a line of the grid.
inline std::pair<int, int> lineOf(BimonthlyAnnexForm& form, int row)
{
    const db::ClientDataSet& mes = form.DataSource2->dataSet();
    return {static_cast<int>(mes.valueAt(row, "GRUPO").asInteger()),
            static_cast<int>(mes.valueAt(row, "SEQ").asInteger())};
}

}  // namespace xtest
