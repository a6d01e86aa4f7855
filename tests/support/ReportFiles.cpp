#include "support/ReportFiles.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <filesystem>

#include "platform/report/Renderer.h"

namespace testsupport {

std::string artifactPath(const std::string& name)
{
    std::filesystem::create_directories(PREV_ARTIFACTS_DIR);
    return std::string(PREV_ARTIFACTS_DIR) + "/" + name;
}

std::string pdfText(const std::string& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
}

std::string writtenPdfText(const report::Document& doc, const std::string& name)
{
    const std::string path = artifactPath(name);
    report::writePdf(doc, path);
    return pdfText(path);
}

}  // namespace testsupport
