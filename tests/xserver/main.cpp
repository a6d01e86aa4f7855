// Tests on a plain X server: the server is started before the first test, not when the tests are listed.
#include <gtest/gtest.h>

#include "XServer.h"

namespace {

class XServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const QString failure = xtest::startXServer();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new XServerEnvironment);
    return RUN_ALL_TESTS();
}
