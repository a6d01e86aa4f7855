#pragma once
// A program started on an installation whose ledger is annex4_ledger.sql, with bimester 3 chosen.
#include <gtest/gtest.h>

#include <QTableView>
#include <stdexcept>
#include <string>
#include <vector>

#include "BimesterFixture.h"
#include "app/udmPrev.h"
#include "statements/Uanexo2.h"
#include "statements/udmPrevAnexoIV.h"

namespace anexo4 {

using bimestertest::brl;

class AnexoIVTest : public bimestertest::BimesterTest<Tfrmanexo2, TdmPrevAnexoIV, &dmPrevAnexoIV> {
protected:
    // An installation of the exercise year: 2018 takes the 2018 codification, 2012 the older one.
    void install(const std::string& year) { installLedger(year, "annex4_ledger.sql"); }

    void setDescr(int grupo, int seq, const std::string& texto)
    {
        locate(grupo, seq);
        mes().edit();
        mes().fieldByName("DESCR").setAsString(texto);
        mes().post();
    }

    // The rows of PREV_ANEXO2 as the database holds them: BIM, GRUPO, SEQ, FILTRO, DESCR, VALOR1, VALOR2.
    DataPacket stored(const std::string& where = "")
    {
        return select("SELECT BIM, GRUPO, SEQ, FILTRO, DESCR, VALOR1, VALOR2 FROM PREV_ANEXO2 " + where +
                      " ORDER BY BIM, GRUPO, SEQ");
    }

    // The stored row of a line of bimester 3.
    std::vector<Value> storedLine(int grupo, int seq)
    {
        const DataPacket p =
            stored("WHERE BIM = 3 AND GRUPO = " + std::to_string(grupo) + " AND SEQ = " + std::to_string(seq));
        if (p.rows.size() != 1) throw std::runtime_error("line not stored once");
        return p.rows.front();
    }
};

}  // namespace anexo4
