#pragma once
// The program's side of the File Explorer: opening its files through the open dispatcher and its
// File Properties dialog.

#include <QByteArray>

class QWidget;

// Gives the File Explorer the program as its host.
void ConnectFileExplorer();
// The modal File Properties dialog of a path (bytes) over the owner, as the explorer panes show it.
void ShowFilePropertiesDialog(QWidget* owner, const QByteArray& path);
