#pragma once
// A program started on an installation whose ledger is annex2_ledger.sql, with bimester 3 chosen.
#include <gtest/gtest.h>

#include <QTableView>
#include <string>

#include "BimesterFixture.h"
#include "app/udmPrev.h"
#include "statements/Uanexo4.h"
#include "statements/udmPrevAnexoII.h"

namespace anexo2 {

using bimestertest::brl;

// The statement that creates PREV_ANEXO4, with an optional column constraint, for tables made ahead.
inline std::string createAnexo4(const std::string& valor2Check = {})
{
    return "CREATE TABLE PREV_ANEXO4 (BIM INTEGER, GRUPO INTEGER, SEQ INTEGER, FILTRO VARCHAR(280), DESCR "
           "VARCHAR(150), VALOR1 DOUBLE PRECISION, VALOR2 DOUBLE PRECISION" +
           (valor2Check.empty() ? std::string() : " CHECK (" + valor2Check + ")") + ")";
}

class AnexoIITest : public bimestertest::BimesterTest<Tfrmanexo4, TdmPrevAnexoII, &dmPrevAnexoII> {
protected:
    // An installation of the exercise year: 2018 takes the 2018 codification, 2012 the older one.
    void install(const std::string& year) { installLedger(year, "annex2_ledger.sql"); }

    // The rows of PREV_ANEXO4 as the database holds them.
    DataPacket stored(const std::string& where = "")
    {
        return select("SELECT BIM, GRUPO, SEQ, FILTRO, DESCR, VALOR1, VALOR2 FROM PREV_ANEXO4 " + where +
                      " ORDER BY BIM, GRUPO, SEQ");
    }
};

}  // namespace anexo2
