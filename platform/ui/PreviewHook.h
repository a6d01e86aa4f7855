#pragma once
// The report layer installs the preview window here, so that the dialogs need not link it.
#include <functional>

namespace report {
class Document;
}

namespace ui {
std::function<void(const report::Document&)>& previewHook();
}
