// The test helper that works modal windows: a window or button that never comes fails the test within
// the helper's time limit instead of leaving it waiting. The helper's clock is the test's own: it moves
// past the limit only once the step has acted, so a slow machine never runs out of time.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "support/ModalSteps.h"
#include "support/QtApp.h"

namespace {

using testsupport::ModalSteps;

// A question with the buttons "&Sim" and "&Não", shown modally.
void askQuestion()
{
    QMessageBox box(QMessageBox::Question, "Atenção", "Confirma?", QMessageBox::NoButton);
    box.addButton("&Sim", QMessageBox::YesRole);
    box.addButton("&Não", QMessageBox::NoRole);
    box.exec();
}

// A form whose button "Gravar" should ask a question but does nothing.
void showForm()
{
    QDialog form;
    form.setWindowTitle("Cadastro");
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QPushButton("Gravar"));
    form.exec();
}

// The helper's clock, moved by the test.
std::chrono::milliseconds agora{0};
// Time passes beyond the helper's limit.
void passaDoLimite()
{
    agora += ModalSteps::DefaultTimeLimit + std::chrono::milliseconds(1);
}

struct Caso {
    const char* nome;
    std::function<void()> acao;
    std::function<void(ModalSteps&)> passos;
    std::vector<std::string> falhas;  // parts of the failures' messages, in order
};

const Caso kCasos[] = {
    {"ButtonMissing", askQuestion,
     [](ModalSteps& s) {
         s.on<QMessageBox>("question", [](QMessageBox& b) {
             testsupport::clickButton(b, "&Yes");
             passaDoLimite();
         });
     },
     {"no button \"&Yes\" in QMessageBox", "step \"question\": QMessageBox \"Atenção\" still open after 30000 ms"}},
    {"WindowNeverComes", showForm,
     [](ModalSteps& s) {
         s.on<QDialog>("form", [](QDialog& f) {
             testsupport::clickButton(f, "Gravar");
             passaDoLimite();
         });
         s.on<QMessageBox>("confirmation", [](QMessageBox& b) { b.accept(); });
     },
     {"step \"confirmation\": no window within 30000 ms; step \"form\": QDialog \"Cadastro\" still open after "
      "30000 ms"}},
};

class ModalStepsTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override { testsupport::ensureQtApp(); }
};

TEST_P(ModalStepsTest, FailsWithinItsTimeLimitAndClosesTheWindow)
{
    // Stands for a user who would close the window long after the helper's limit: only a helper that
    // leaves the window open meets it.
    bool closedByTheTest = false;
    QTimer fallback;
    fallback.setInterval(std::chrono::seconds(90));  // within the test time limit
    QObject::connect(&fallback, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            closedByTheTest = true;
            w->close();
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
    });
    fallback.start();

    ModalSteps steps;
    agora = std::chrono::milliseconds(0);
    steps.setClock([] { return agora; });
    GetParam().passos(steps);
    ::testing::TestPartResultArray falhas;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &falhas);
        steps.run(GetParam().acao);
    }
    fallback.stop();

    EXPECT_FALSE(closedByTheTest) << "the helper left the window open";
    std::vector<std::string> mensagens;
    for (int i = 0; i < falhas.size(); ++i) mensagens.push_back(falhas.GetTestPartResult(i).message());
    ASSERT_EQ(mensagens.size(), GetParam().falhas.size()) << ::testing::PrintToString(mensagens);
    for (size_t i = 0; i < mensagens.size(); ++i)
        EXPECT_NE(mensagens[i].find(GetParam().falhas[i]), std::string::npos) << mensagens[i];
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Casos, ModalStepsTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
