#pragma once
// What the File Explorer asks of the program around it: opening files (a frame that already shows
// one is brought forward) and the File Properties dialog.
#include <QByteArray>
#include <QString>

class QWidget;

class CFileExplorerHost {
public:
    virtual ~CFileExplorerHost() = default;

    // Opens the file in automatic mode, read-only as the file is.
    virtual void OpenFileAuto(const QString& path) = 0;
    virtual void OpenFileAsHex(const QString& path) = 0;
    // The File Properties dialog of a path (bytes), modal over the owner.
    virtual void ShowFileProperties(QWidget* owner, const QByteArray& path) = 0;
};
