/*
 * Checks PcaspVariant, the value the engine answers with. Unassigned, null, an empty text, byte
 * strings and zero-based text arrays are distinct kinds, and reading a value as a kind it does not
 * hold raises std::logic_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ledger/uIPCASP.h"

TEST(PcaspVariant, EmptyTextIsAValueOfItsOwn)
{
    EXPECT_TRUE(PcaspVariant().isUnassigned());
    EXPECT_TRUE(PcaspVariant::null().isNull());
    PcaspVariant vazio("");
    EXPECT_TRUE(vazio.isText());
    EXPECT_EQ(vazio.text(), "");
    EXPECT_NE(vazio, PcaspVariant());
    EXPECT_NE(vazio, PcaspVariant::null());
    EXPECT_NE(PcaspVariant(), PcaspVariant::null());
}

TEST(PcaspVariant, ArrayOfTextsHasLowerBoundZero)
{
    auto a = PcaspVariant::array({"UG", "BALCO", "CODRE"});
    ASSERT_TRUE(a.isArray());
    EXPECT_EQ(a.lowBound(), 0);
    EXPECT_EQ(a.highBound(), 2);
    EXPECT_EQ(a[0], "UG");
    EXPECT_EQ(a[2], "CODRE");
    // An empty array has highBound -1, one below its lower bound 0.
    EXPECT_THROW(a[3], std::out_of_range);
    EXPECT_EQ(PcaspVariant::array({}).highBound(), -1);
    EXPECT_NE(a, PcaspVariant::array({"UG", "BALCO"}));
}

TEST(PcaspVariant, ReadingAnotherKindRaises)
{
    auto b = PcaspVariant::bytes({0x01, 0xFF});
    EXPECT_EQ(b.byteValues(), (Bytes{0x01, 0xFF}));
    EXPECT_THROW(b.text(), std::logic_error);
    EXPECT_THROW(PcaspVariant("UG").items(), std::logic_error);
    EXPECT_THROW(PcaspVariant().text(), std::logic_error);
    EXPECT_THROW(PcaspVariant::null().lowBound(), std::logic_error);
}
