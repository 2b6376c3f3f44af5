#pragma once
// A dialog's window placement, kept in a user section of its own.
#include <QString>

class QWidget;

// False when nothing usable was stored; the dialog then keeps the place it was given.
bool RestoreDialogPlacement(QWidget& dialog, const QString& section);
void SaveDialogPlacement(const QWidget& dialog, const QString& section);
