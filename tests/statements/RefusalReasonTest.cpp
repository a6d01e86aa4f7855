// Why the database refused a line, as a store's message gives it: in Portuguese, naming what refused it,
// the engine's text after it; a site's exception by its own text; where a trigger raised it left out.
#include <gtest/gtest.h>

#include "statements/BimesterStore.h"

namespace {

// One message to translate: nome names the generated test, mensagem is the engine's text with its
// lines separated by '\n', codigos are the status codes passed along with it, and motivo is the
// exact expected result.
struct Caso {
    const char* nome;
    const char* mensagem;
    std::vector<std::int64_t> codigos;
    const char* motivo;
};

// Except for the site exception and "Other", the expected text is a Portuguese sentence naming the
// index, constraint, column or table found in the message, followed by the engine text in
// parentheses with each '\n' turned into a space. The site exception keeps only its own text and
// drops the first line, the exception name and the trigger position. The Check case drops its "At
// trigger" line, and "Other" keeps the joined engine text alone. The two foreign key cases share
// their codes and differ only by the message's second line, and the two permission cases differ
// only by UPDATE and SELECT.
const Caso kCasos[] = {
    {"SiteException", "exception 1\nVALOR_RECUSADO\nValor recusado pelo tribunal\nAt trigger 'T_666' line: 1, col: 98",
     {335544517, 335544382}, "Valor recusado pelo tribunal"},
    {"UniqueIndex",
     "attempt to store duplicate value (visible to active transactions) in unique index \"IX_A\"\nProblematic key value "
     "is (\"DESCR\" = 'Outras')",
     {335544349, 335544382},
     "Valor repetido no índice único \"IX_A\". (attempt to store duplicate value (visible to active transactions) in "
     "unique index \"IX_A\" Problematic key value is (\"DESCR\" = 'Outras'))"},
    {"Check", "Operation violates CHECK constraint LIMITE on view or table PREV_ANEXO4\nAt trigger 'CHECK_1'",
     {335544558},
     "Valor recusado pela restrição \"LIMITE\" da tabela PREV_ANEXO4. (Operation violates CHECK constraint LIMITE on "
     "view or table PREV_ANEXO4)"},
    {"ForeignKeyOnAdd", "violation of FOREIGN KEY constraint \"FK_A\" on table \"PREV_ANEXO4\"\nForeign key reference "
                        "target does not exist\nProblematic key value is (\"BIM\" = 9)",
     {335544466},
     "Valor sem correspondente na chave estrangeira \"FK_A\". (violation of FOREIGN KEY constraint \"FK_A\" on table "
     "\"PREV_ANEXO4\" Foreign key reference target does not exist Problematic key value is (\"BIM\" = 9))"},
    {"ForeignKeyOnDelete", "violation of FOREIGN KEY constraint \"FK_B\" on table \"OUTRA\"\nForeign key references are "
                           "present for the record\nProblematic key value is (\"BIM\" = 3)",
     {335544466},
     "A linha é referida por outra tabela pela chave estrangeira \"FK_B\". (violation of FOREIGN KEY constraint "
     "\"FK_B\" on table \"OUTRA\" Foreign key references are present for the record Problematic key value is "
     "(\"BIM\" = 3))"},
    {"NotNull", "validation error for column \"PREV_ANEXO4\".\"GRUPO\", value \"*** null ***\"", {335544347},
     "Valor inválido para a coluna \"PREV_ANEXO4\".\"GRUPO\". (validation error for column \"PREV_ANEXO4\".\"GRUPO\", "
     "value \"*** null ***\")"},
    {"ReadOnly", "attempted update on read-only database", {335544765},
     "O banco de dados está aberto somente para leitura. (attempted update on read-only database)"},
    {"NoRightToWrite", "no permission for UPDATE access to TABLE PREV_ANEXO5", {335544352},
     "O usuário não tem permissão de gravar na tabela PREV_ANEXO5. (no permission for UPDATE access to TABLE "
     "PREV_ANEXO5)"},
    {"NoRightToRead", "no permission for SELECT access to TABLE PREV_ANEXO5", {335544352},
     "O usuário não tem permissão de ler na tabela PREV_ANEXO5. (no permission for SELECT access to TABLE "
     "PREV_ANEXO5)"},
    {"Other", "arithmetic exception, numeric overflow, or string truncation\nstring right truncation", {335544321},
     "arithmetic exception, numeric overflow, or string truncation string right truncation"},
};

class RefusalReasonTest : public ::testing::TestWithParam<Caso> {};

TEST_P(RefusalReasonTest, InPortugueseNamingWhatRefusedIt)
{
    EXPECT_EQ(bimonthly::refusalReason(GetParam().mensagem, GetParam().codigos), GetParam().motivo);
}

// The name generator uses nome, so every nome must be unique and made only of letters, digits and
// underscores, as googletest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Messages, RefusalReasonTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
