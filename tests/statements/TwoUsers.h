#pragma once
// Two users of one annex at once, each with an entry form over a data module of their own on an
// attachment of their own; the keys and clicks each user sends to their own form's widgets.
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AnexoIIFixture.h"
#include "AnexoIIIFixture.h"
#include "AnexoIVFixture.h"
#include "GridKeys.h"
#include "app/BaseDados.h"

namespace twousers {

using ui::Button;

// What a user whose store met another user's store is told.
inline const char* const kGravadoPorOutro =
    "Outro usuário gravou este bimestre enquanto os dados eram digitados!\r\r"
    "As linhas gravadas por ele foram carregadas e o que foi digitado aqui continua pendente.\r"
    "Confira e clique em Ok para gravar por cima, ou em Cancela para descartar o que foi digitado.";
inline const char* const kAlteradoPorOutro =
    "Outro usuário alterou este bimestre enquanto os dados eram digitados!\r\r"
    "As linhas como ele as gravou foram carregadas e o que foi digitado aqui continua pendente.\r"
    "Confira e clique em Ok para gravar por cima, ou em Cancela para descartar o que foi digitado.";
inline const char* const kGravandoOutro =
    "Outro usuário está gravando este bimestre neste momento!\r\r"
    "Nada foi gravado e o que foi digitado aqui continua pendente.\r"
    "Clique em Ok para gravar novamente em instantes, ou em Cancela para descartar o que foi digitado.";

// One user's entry form of an annex. The program's user works on the program's data module; another
// user has a data module of their own on their own attachment.
struct Usuario {
    std::unique_ptr<db::Connection> conexao;
    std::shared_ptr<void> moduloProprio;
    db::ClientDataSet* linhas = nullptr;
    db::Provider* provider = nullptr;
    // Runs an action of this user: the annex's globals name this user's data module meanwhile.
    std::function<void(const std::function<void()>&)> age;
    std::unique_ptr<BimonthlyAnnexForm> form;
};

template <class Form, class Module, Module** global, Form** formGlobal>
inline std::unique_ptr<Usuario> usuario(const db::ConnectionParams* propria)
{
    auto u = std::make_unique<Usuario>();
    Module* m = *global;
    if (propria) {
        u->conexao = std::make_unique<db::Connection>("Conexao");
        u->conexao->params = *propria;
        u->conexao->connect();
        auto proprio = std::make_shared<Module>(*u->conexao);
        m = proprio.get();
        u->moduloProprio = proprio;
    }
    u->linhas = &m->CDSMES;
    u->provider = &m->DataSetProvider1;
    u->age = [m](const std::function<void()>& acao) {
        const std::tuple<Module*, Form*> antes{*global, *formGlobal};
        *global = m;
        struct Volta {
            std::tuple<Module*, Form*> antes;
            ~Volta() { std::tie(*global, *formGlobal) = antes; }
        } volta{antes};
        acao();
    };
    u->age([&] { u->form = std::make_unique<Form>(PrincipalPrev); });
    return u;
}

using NovoUsuario = std::unique_ptr<Usuario> (*)(const db::ConnectionParams*);
inline const NovoUsuario kAnexoII = &usuario<Tfrmanexo4, TdmPrevAnexoII, &dmPrevAnexoII, &frmanexo4>;
inline const NovoUsuario kAnexoIII = &usuario<Tfrmanexo5, TdmPrevAnexoIII, &dmPrevAnexoIII, &frmanexo5>;
inline const NovoUsuario kAnexoIV = &usuario<Tfrmanexo2, TdmPrevAnexoIV, &dmPrevAnexoIV, &frmanexo2>;

// The grid row of the line (GRUPO, SEQ) of a user's lines.
inline int rowOf(const db::ClientDataSet& linhas, int grupo, int seq)
{
    for (int r = 0; r < linhas.recordCount(); ++r)
        if (linhas.valueAt(r, "GRUPO").asInteger() == grupo && linhas.valueAt(r, "SEQ").asInteger() == seq) return r;
    ADD_FAILURE() << "no line " << grupo << "/" << seq;
    return -1;
}

// A line and what a user types into its first value column.
struct Digitado {
    int grupo, seq;
    const char* texto;   // typed
    const char* mostra;  // as the grid shows it once typed
};

// What the grid shows in the first value column of a line.
inline std::string mostradoEm(BimonthlyAnnexForm& form, const db::ClientDataSet& linhas, const Digitado& d)
{
    return gridtest::shown(form, rowOf(linhas, d.grupo, d.seq), 1);
}
inline std::string mostrado(Usuario& u, const Digitado& d)
{
    return mostradoEm(*u.form, *u.linhas, d);
}

// Shows a user's form as the active window with the first value cell of a line current. Runs as the user.
inline void focaLinha(Usuario& u, const Digitado& d)
{
    BimonthlyAnnexForm& form = *u.form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.DBGrid1->setFocus();
    form.DBGrid1->setCurrentIndex(form.DataSource2->index(rowOf(*u.linhas, d.grupo, d.seq), 1));
}

// Types into the cell as a user does, and leaves the cell with Enter.
inline void digita(Usuario& u, const Digitado& d)
{
    u.age([&] {
        ASSERT_NO_FATAL_FAILURE(focaLinha(u, d));
        QLineEdit* editor = gridtest::typeOverCell(*u.form, d.texto);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(mostrado(u, d), d.mostra);
    });
}

// Opens the cell editor on a line's first value column and leaves it with Enter, typing nothing.
inline void abreESai(Usuario& u, const Digitado& d)
{
    u.age([&] {
        ASSERT_NO_FATAL_FAILURE(focaLinha(u, d));
        u.form->DBGrid1->edit(u.form->DBGrid1->currentIndex());
        QLineEdit* editor = gridtest::editor(*u.form);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
    });
}

inline void confirma(Usuario& u)
{
    u.age([&] { gridtest::click(u.form->btnOk); });
}

// The stored lines of a bimester: how many, how many different (GRUPO, SEQ), and each line's value
// column as text.
struct Gravado {
    size_t linhas = 0, distintas = 0;
    std::map<std::pair<int, int>, std::string> valores;
    std::string valor(const Digitado& d) const
    {
        const auto it = valores.find({d.grupo, d.seq});
        return it == valores.end() ? "?" : it->second;
    }
    // How many lines hold the value.
    size_t com(const std::string& v) const
    {
        size_t n = 0;
        for (const auto& [k, valor] : valores) n += valor == v;
        return n;
    }
};
// Valor: the value column as text in SQL.
inline Gravado gravado(db::Connection& c, const std::string& tabela, const std::string& valor, int bim)
{
    const DataPacket p =
        c.select("SELECT GRUPO, SEQ, " + valor + " FROM " + tabela + " WHERE BIM = " + std::to_string(bim));
    Gravado g;
    g.linhas = p.rows.size();
    std::set<std::pair<int, int>> chaves;
    for (const auto& r : p.rows) {
        const std::pair<int, int> k{int(r[0].asInteger()), int(r[1].asInteger())};
        chaves.insert(k);
        g.valores[k] = r[2].asString();
    }
    g.distintas = chaves.size();
    return g;
}
// A number column read back as text with two decimals.
inline const char* const kNumero = "CAST(CAST(VALOR1 AS NUMERIC(15,2)) AS VARCHAR(20))";

// The warning a refused store shows, with its text.
inline void expectTold(const ui::RecordedDialog& d, const char* text)
{
    EXPECT_EQ(d.text, text);
    EXPECT_EQ(d.caption, "Atenção");
    EXPECT_EQ(d.icon, ui::Icon::Warning);
    EXPECT_EQ(d.buttons, std::vector<Button>{Button::Ok});
}

}  // namespace twousers
