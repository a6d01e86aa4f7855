// The entry forms of the three bimonthly annexes show their titles whole, and a grid cell too narrow
// for its value shows the whole value when the mouse rests on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>
#include <string>

#include "AnexoIIFixture.h"
#include "AnexoIIIFixture.h"
#include "AnexoIVFixture.h"
#include "platform/ui/FitToText.h"
#include "support/ReportFiles.h"
#include "support/WidgetText.h"

namespace {

std::string str(const QString& s)
{
    return s.toStdString();
}

// The form as it opens: its title in the font title bars use fits in the width of the window.
void expectWholeTitle(QWidget& form, const std::string& title)
{
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(str(form.windowTitle()), title);
    EXPECT_GE(testsupport::titleRoom(form), testsupport::advance(form.windowTitle(), ui::titleBarFont()))
        << "window " << form.width() << " wide";
    form.hide();
}

class AnexoIIFormTextsTest : public anexo2::AnexoIITest {};
class AnexoIIIFormTextsTest : public anexo3::AnexoIIITest {};
class AnexoIVFormTextsTest : public anexo4::AnexoIVTest {};

TEST_F(AnexoIIFormTextsTest, TitleShowsWhole)
{
    install("2018");
    withForm([](Tfrmanexo4& form) { expectWholeTitle(form, "Demonstrativo das receitas e despesas do RPPS - Anexo II"); });
}

TEST_F(AnexoIIIFormTextsTest, TitleShowsWhole)
{
    withForm([](Tfrmanexo5& form) { expectWholeTitle(form, "Demonstrativo financeiro do RPPS - Anexo III"); });
}

TEST_F(AnexoIVFormTextsTest, TitleShowsWhole)
{
    install("2018");
    withForm([](Tfrmanexo2& form) {
        expectWholeTitle(form, "Comprovante dos repasses das contribuições Previdênciarias devidas ao regime próprio "
                               "de Previdência Social - AnexoIV");
    });
}

TEST_F(AnexoIVFormTextsTest, ACutCellShowsItsWholeValueOnHover)
{
    install("2018");
    const QString longo =
        "5.Observações: repasse de maio pago em atraso, com os encargos legais recolhidos em guia própria";
    withForm([&](Tfrmanexo2& form) {
        setDescr(3, 10, str(longo));
        setValor(1, 50, "VALOR1", 1234.5);
        form.show();
        QApplication::processEvents();
        QTableView& grade = *form.DBGrid1;
        auto linha = [&](const QString& texto) {
            for (int r = 0; r < grade.model()->rowCount(); ++r)
                if (grade.model()->index(r, 0).data().toString() == texto) return grade.model()->index(r, 0);
            ADD_FAILURE() << "no line " << str(texto);
            return QModelIndex();
        };
        // The tip that shows where the mouse rests on a cell.
        auto pairar = [&](const QModelIndex& celula) {
            QToolTip::hideText();
            const QPoint onde = grade.visualRect(celula).center();
            QHelpEvent e(QEvent::ToolTip, onde, grade.viewport()->mapToGlobal(onde));
            QApplication::sendEvent(grade.viewport(), &e);
            QApplication::processEvents();
            return QToolTip::isVisible() ? str(QToolTip::text()) : std::string("<no tip>");
        };

        const QModelIndex cortada = linha(longo);
        ASSERT_TRUE(cortada.isValid());
        // The observation is wider than its column: the grid cuts it, the tip shows it whole.
        ASSERT_LT(testsupport::itemTextRoom(grade, cortada), testsupport::advance(longo, grade.font()));
        EXPECT_EQ(pairar(cortada),
                  "5.Observações: repasse de maio pago em atraso, com os encargos legais recolhidos em guia própria");
        const QModelIndex inteira = linha("Dos militares ativos");
        ASSERT_TRUE(inteira.isValid());
        EXPECT_EQ(pairar(inteira), "Dos militares ativos");
        EXPECT_EQ(pairar(grade.model()->index(inteira.row(), 1)), "1.234,50");
        QToolTip::hideText();
        EXPECT_TRUE(form.grab().save(QString::fromStdString(testsupport::artifactPath("Uanexo2-observacao.png"))));
        form.hide();
    });
}

}  // namespace
