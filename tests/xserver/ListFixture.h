#pragma once
// The program on the plain X server with Annex II of the third bimester stored, its real dialogs, the
// report preview and Qt's texts in Portuguese, as the program starts them; the user's folders temporary.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLocale>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "EntryForm.h"
#include "RealUser.h"
#include "XServer.h"
#include "app/uPrincipalPrev.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translations.h"
#include "statements/AnexoIIFixture.h"
#include "support/UserFolders.h"

namespace xtest {

class ListTest : public EntryFormTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EntryFormTest::SetUp());
        // One stored line is enough for the report.
        inst->exec(anexo2::createAnexo4());
        inst->exec("GRANT ALL ON PREV_ANEXO4 TO PUBLIC");
        inst->exec("INSERT INTO PREV_ANEXO4 (BIM, GRUPO, SEQ, DESCR, VALOR1, VALOR2) VALUES (3, 3, 20, 'X', 10, 20)");
        report::installPreview();
        qtTexts_ = std::make_unique<ui::QtTranslations>(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void TearDown() override
    {
        qtTexts_.reset();
        AnexoIITest::TearDown();
    }

    // Runs the steps with the real dialogs while the program runs on the third bimester; the first step
    // waits for the main window.
    void work(RealUser& user)
    {
        run([&] {
            ui::setDialogs(&ui::qtDialogs());
            user.run();
        });
    }

    // Waits for a modal window of the class to hold the input focus, then clicks its button of that caption.
    template <class Window>
    static void clickIn(RealUser& user, const std::string& name, const QString& caption)
    {
        user.then(
            name,
            [] {
                Window* w = visible<Window>();
                return w && QApplication::activeModalWidget() == w && holdsInputFocus(w);
            },
            [caption] {
                auto* b = buttonOf<QAbstractButton>(visible<Window>(), caption);
                ASSERT_NE(b, nullptr) << caption.toStdString();
                clickAt(b, b->rect().center());
            });
    }

    // Once a dialog of the preview has closed, Escape closes the preview.
    template <class Dialog>
    static void escapeAfter(RealUser& user)
    {
        user.then(
            "input focus back on the preview",
            [] {
                auto* preview = visible<report::PreviewWindow>();
                return !visible<Dialog>() && preview && holdsInputFocus(preview);
            },
            [] { keys({"Escape"}); });
    }

    testsupport::UserFolders folders;

private:
    std::unique_ptr<ui::QtTranslations> qtTexts_;
};

}  // namespace xtest
