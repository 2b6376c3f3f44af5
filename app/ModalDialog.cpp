/*
 * Modal dialogs run through one replaceable runner, kept in a function-local static; while it is
 * empty, the dialog's own exec() runs.
 */
#include "app/ModalDialog.h"

#include <QDialog>
#include <utility>

namespace {
ModalDialogRunner& Runner() {
    static ModalDialogRunner runner;
    return runner;
}
}  // namespace

int RunModalDialog(QDialog& dialog) {
    return Runner() ? Runner()(dialog) : dialog.exec();
}

ModalDialogRunner SetModalDialogRunner(ModalDialogRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}
