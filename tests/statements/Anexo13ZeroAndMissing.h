#pragma once
// Two level-5 financial accounts added to anexo13_ledger.sql, each with an account listed in EXTRA and one
// outside it, dated in February (UG 7):
//   214110000 "Obrigações a Recolher": the EXTRA account debited 40,00 with no credit at all (NULL), the other
//   credited an explicit 0,00. Receipts: the part over all financial accounts gives 0,00, the part over the
//   EXTRA accounts a missing sum. Payments: 40,00 from both.
//   214120000 "Retenções a Repassar": the EXTRA account credited 25,00 with no debit at all, the other
//   debited an explicit 0,00. Payments: 0,00 against a missing sum. Receipts: 25,00 from both.
// The receipts' total grows by 25,00, the payments' by 40,00.
#include <string>
#include <vector>

namespace anexo13 {

inline const std::vector<std::string> kZeroAndMissing = {
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N5, GRUPO) VALUES ('214110000', 'Obrigações a Recolher', 5, "
    "'214110000', 'F')",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N5, GRUPO) VALUES ('214110101', 'INSS Retido', 7, '214110000', "
    "'F')",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N5, GRUPO) VALUES ('214110201', 'ISS Retido', 7, '214110000', 'F')",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N5, GRUPO) VALUES ('214120000', 'Retenções a Repassar', 5, "
    "'214120000', 'F')",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N5, GRUPO) VALUES ('214120101', 'Pensões Retidas', 7, "
    "'214120000', 'F')",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N5, GRUPO) VALUES ('214120201', 'Seguros Retidos', 7, "
    "'214120000', 'F')",
    "INSERT INTO EXTRA (FICHA, NOME, EMPRESA, BALCO_TCE) VALUES (903, 'INSS Retido', 7, '214110101')",
    "INSERT INTO EXTRA (FICHA, NOME, EMPRESA, BALCO_TCE) VALUES (904, 'Pensões Retidas', 7, '214120101')",
    "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('10.02.2012', 20, 7, '214110101', 40, "
    "NULL)",
    "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('10.02.2012', 20, 7, '214110201', NULL, "
    "0)",
    "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('12.02.2012', 20, 7, '214120101', NULL, "
    "25)",
    "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('12.02.2012', 20, 7, '214120201', 0, "
    "NULL)",
};

}  // namespace anexo13
