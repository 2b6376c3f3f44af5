#pragma once
// The lexer definitions of one configuration folder, one per *.config file, in file-name order
// (frames refer to definitions by index, so the order must not depend on the file system).
#include <QString>
#include <vector>

#include "text/lexer/LexerDefinition.h"

class CLexerDefinitionList {
public:
    // The caller passes the stored "Settings" \ "ConfigPath" folder (see ResolveLexerFolder).
    explicit CLexerDefinitionList(QString folder = {}) : m_folder(std::move(folder)) {}

    // Empties the list and reads every *.config file of the folder; files that do not load or yield
    // no definition are skipped. True when the folder held any *.config file.
    bool LoadAll();
    // As LoadAll, after the folder replaces the stored one.
    bool LoadAll(const QString& folder);
    // Appends the file's definition when it has a PROPERTIES element with at least one usable
    // COLOUR. False only when the file cannot be loaded as XML.
    bool ParseFile(const QString& path);

    size_t GetCount() const { return m_definitions.size(); }
    // A copy of the definition at the index, or of the fallback for any index outside the list.
    CLexerDefinition GetDefinition(int index) const;
    // Replaces the definition at the index; an index outside the list is ignored.
    void SetDefinition(int index, const CLexerDefinition& definition);
    // The index of the first definition whose extension list holds the extension, or -1.
    int FindByExtension(const QString& extension) const;
    const QString& GetFolder() const { return m_folder; }

    // "Text" for every extension (".*"), no lexer, one style "Default" black on white.
    static CLexerDefinition GetFallbackDefinition();

private:
    std::vector<CLexerDefinition> m_definitions;
    QString m_folder;
};
