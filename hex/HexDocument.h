#pragma once
// A hex document: one file shown as bytes. The bytes live in its view's hex window, which loads and
// writes the file; the document passes paths to it, records the file in the workspace and keeps the
// framework's modified flag. A file that cannot be loaded is reported and makes no document; a
// save that fails is reported and leaves the document modified and the file as it was.
#include "framework/Document.h"

class CHexEditView;

class CHexDocument : public CDocument {
    Q_OBJECT
public:
    CHexDocument() = default;

    // Loads the file into the first view; false (after a message) when it cannot.
    bool OpenInView(const QString& path);

    // Records the file in the workspace as text or binary, then loads it.
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;

protected:
    // The save dialog proposes "untitled.txt", whatever the document's name.
    QString PromptSaveAsPath() override;

private:
    CHexEditView* GetHexView() const;
};
