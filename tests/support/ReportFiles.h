#pragma once
// Files that report tests write (PDFs, pictures) and the text of a PDF as pdftotext reads it.
#include <string>

namespace testsupport {
// A path in the build tree's "artifacts" folder, made on first use.
std::string artifactPath(const std::string& name);
// The PDF's text in its layout (pdftotext -layout); a failure of pdftotext fails the test.
std::string pdfText(const std::string& path);
}  // namespace testsupport
