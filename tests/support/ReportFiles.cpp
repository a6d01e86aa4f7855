/*
 * Puts test output under PREV_ARTIFACTS_DIR and reads PDFs back through pdftotext via runTool, so
 * a missing or failing tool fails the test and yields empty text.
 */
#include "support/ReportFiles.h"

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>

#include "platform/report/Renderer.h"
#include "support/Tools.h"

namespace testsupport {

std::string artifactPath(const std::string& name)
{
    std::filesystem::create_directories(PREV_ARTIFACTS_DIR);
    return std::string(PREV_ARTIFACTS_DIR) + "/" + name;
}

std::string pdfText(const std::string& path)
{
    // The trailing "-" sends the text to standard output, which runTool collects.
    return runTool("pdftotext", {"-layout", QString::fromStdString(path), "-"}).out.toStdString();
}

std::string writtenPdfText(const report::Document& doc, const std::string& name)
{
    const std::string path = artifactPath(name);
    report::writePdf(doc, path);
    return pdfText(path);
}

}  // namespace testsupport
