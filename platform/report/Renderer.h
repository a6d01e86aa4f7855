#pragma once
// The one paint routine of the reports: a page of the model drawn on any Qt paint device
// (PDF writer, printer, image for the preview and for tests).
#include <string>

#include <QImage>

#include "platform/report/Document.h"

class QPainter;
class QPrinter;

namespace report {

// Draws a page on a painter whose device is the whole sheet, origin at its top-left corner.
void paintPage(QPainter& painter, const Page& page);

// Writes every page to a PDF file; raises Exception when the file cannot be written.
void writePdf(const Document& doc, const std::string& path);
// Prints on a printer already set up (by the print dialog); honours its page range.
void print(const Document& doc, QPrinter& printer);
// One page as a picture at the given resolution, on white.
QImage renderPage(const Document& doc, int index, double dpi);
// One page as a PNG file; raises Exception when the file cannot be written.
void writePng(const Document& doc, int index, const std::string& path, double dpi = 150);

}  // namespace report
