#pragma once
// The main frame's modal dialogs (font, page setup) run through one seam, so tests answer them
// instead of a person.
#include <functional>

class QDialog;

// Returns the dialog's result (QDialog::Accepted or QDialog::Rejected).
using ModalDialogRunner = std::function<int(QDialog& dialog)>;

int RunModalDialog(QDialog& dialog);
// Installs a runner (an empty one restores exec()); returns the one it replaces.
ModalDialogRunner SetModalDialogRunner(ModalDialogRunner runner);
