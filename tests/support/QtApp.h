#pragma once
// The one QApplication of a test process (offscreen), created on first use.
namespace testsupport {
void ensureQtApp();
}
