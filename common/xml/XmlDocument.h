#pragma once
// The one way the program reads and writes XML: load a file or a text, select nodes with the path
// forms of SelectXmlPath, create nodes and attributes, save. Short-lived: made for one load with the
// queries and the save that follow. Nodes and lists it returns belong to the caller and stay valid
// after the document is released.
#include <QString>
#include <memory>

#include "common/xml/XmlNode.h"
#include "common/xml/XmlNodeList.h"
#include "common/xml/XmlParser.h"

class QXmlStreamReader;

class CXmlDocument {
public:
    CXmlDocument() = default;
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Forgets the document held, if any.
    void Release();
    // Bounds for the loads that follow: a file larger than maxBytes (0: any size) or a document
    // beyond the limits is refused.
    void SetLimits(const XmlLimits& limits, qint64 maxBytes = 0) {
        m_limits = limits;
        m_maxBytes = maxBytes;
    }
    // Starts a new document and reads the file into it; the path is recorded either way. False for a
    // file that is missing, not a regular file, unreadable or not well formed, or that declares a
    // DTD; the document then stays held, empty.
    bool Load(const QString& path);
    // As Load, from text; the recorded path becomes empty.
    bool LoadXml(const QString& text);
    // Saves to the recorded path. False when there is no path or document, or when writing fails.
    bool Save();
    // Saves to the path, which becomes the recorded path. The file is written through a temporary
    // file that replaces it only when complete, so a failed save leaves the old file as it was. A
    // document without an element is never written.
    bool Save(const QString& path);

    // Null when no document is held or nothing is selected (or the expression is not understood).
    XmlNodePtr SelectSingleNode(const QString& path) const;
    // Null when no document is held or the expression is not understood; otherwise every node
    // selected, in document order.
    std::unique_ptr<CXmlNodeList> SelectNodes(const QString& path) const;
    // A new node of the given DOM type, not yet attached; null without a document, for an unknown
    // type or an invalid name. A namespace becomes the element's xmlns attribute.
    XmlNodePtr CreateNode(int type, const QString& name, const QString& namespaceUri = {}) const;
    XmlNodePtr CreateAttribute(const QString& name) const;

    XmlNodePtr GetDocumentElement() const;
    const QString& GetPath() const { return m_path; }
    // Why the last load or save failed, for messages and tests; empty after success.
    const QString& GetLastError() const { return m_lastError; }

private:
    bool Parse(QXmlStreamReader& reader);

    XmlNodePtr m_document;
    XmlLimits m_limits;
    qint64 m_maxBytes = 0;
    QString m_path;
    QString m_lastError;
};
