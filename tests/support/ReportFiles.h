#pragma once
// Files that report tests write (PDFs, pictures) and the text of a PDF as pdftotext reads it.
#include <string>

namespace report {
class Document;
}

namespace testsupport {
// A path in the build tree's "artifacts" folder, made on first use.
std::string artifactPath(const std::string& name);
// The PDF's text in its layout (pdftotext -layout); a failure of pdftotext fails the test.
std::string pdfText(const std::string& path);
// Writes the document as a PDF of that name in the artifacts folder and gives its text as pdfText does.
std::string writtenPdfText(const report::Document& doc, const std::string& name);
}  // namespace testsupport
