#pragma once
// The program's message boxes: every platform::MessageBox call becomes a QMessageBox on the
// user-interface thread. A call from another thread waits there while the box is shown.
void InstallMessageBoxPresenter();
