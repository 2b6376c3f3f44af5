#pragma once
// The File Explorer's view of the program: opening its files through the open dispatcher, and the
// File Properties dialog that the explorer panes show.
#include "panes/FileExplorerHost.h"

class CEditorFileExplorerHost final : public CFileExplorerHost {
public:
    void OpenFileAuto(const QString& path) override;
    void OpenFileAsHex(const QString& path) override;
    void ShowFileProperties(QWidget* owner, const QByteArray& path) override;

    // Gives the File Explorer the program as its host, for the program's whole life.
    static void Connect();
};

// The modal File Properties dialog of a path (bytes) over the owner, as the explorer panes show it.
void ShowFilePropertiesDialog(QWidget* owner, const QByteArray& path);
