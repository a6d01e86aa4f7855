#pragma once
// The one QApplication of a test process (offscreen), created on first use; from then on a
// dialog that no test scripted raises ui::UnexpectedDialog instead of waiting for a user.
namespace testsupport {
void ensureQtApp();
}
