#pragma once
// Where documents report the files they load and save: the open workspace collects them. Text and
// hex documents reach it through the application (AfxGetApp()->GetWorkspaceFiles()), so they need
// not know the pane that shows the workspace.
#include <QString>
#include <cstdint>

class CWorkspaceFiles {
public:
    // Kinds of document a file is added as.
    enum FileType : std::int32_t { FILETYPE_TEXT = 0, FILETYPE_BINARY = 1 };

    virtual ~CWorkspaceFiles() = default;
    // Adds the path to the open workspace (starting one when none is open) unless it is in it
    // already. encoding: the document's encoding (4 when it was detected on opening).
    virtual void AddFile(const QString& path, std::int32_t type, std::int32_t encoding) = 0;
};
