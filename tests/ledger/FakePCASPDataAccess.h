#pragma once
// A data access for engine tests: answers exact SQL texts with packets, records every query, and
// fails the test on any text it was not given.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ledger/uIPCASP.h"

// A packet of text columns.
inline DataPacket Packet(std::vector<std::string> columns, std::vector<std::vector<Value>> rows = {})
{
    DataPacket p;
    for (auto& c : columns) p.fields.push_back({std::move(c), FieldType::String, 40, 0});
    p.rows = std::move(rows);
    return p;
}

class FakePCASPDataAccess : public IPCASPDataAccess {
public:
    using Answer = std::function<DataPacket()>;

    void plano(const std::string& sql, DataPacket p) { plano_[sql] = [p] { return p; }; }
    void plano(const std::string& sql, Answer a) { plano_[sql] = std::move(a); }
    void base(const std::string& sql, DataPacket p) { base_[sql] = [p] { return p; }; }
    void base(const std::string& sql, Answer a) { base_[sql] = std::move(a); }

    // Every query in order, as "plano: <sql>" or "base: <sql>".
    std::vector<std::string> log;

    DataPacket ConsultaPlano(const std::string& SQL) override { return answer("plano", plano_, SQL); }
    DataPacket ConsultaBase(const std::string& SQL) override { return answer("base", base_, SQL); }

private:
    DataPacket answer(const std::string& db, const std::map<std::string, Answer>& answers,
                      const std::string& sql)
    {
        log.push_back(db + ": " + sql);
        auto it = answers.find(sql);
        if (it == answers.end()) {
            ADD_FAILURE() << "unexpected query on " << db << ": " << sql;
            throw std::logic_error("unexpected query");
        }
        return it->second();
    }

    std::map<std::string, Answer> plano_;
    std::map<std::string, Answer> base_;
};
