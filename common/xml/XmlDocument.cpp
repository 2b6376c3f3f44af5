/*
 * Loads XML from a file or a string into a tree of shared nodes, answers queries on it and writes
 * it back. Both loads take the same path: drop the old tree, put an empty document node in its
 * place, check the start tags, then let the reader fill the tree. A failed parse swaps in a fresh
 * empty node, so nothing half read remains. Saving renders the whole tree in memory before the
 * target file is touched.
 */
#include "common/xml/XmlDocument.h"

#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "common/xml/XmlParser.h"
#include "common/xml/XmlPath.h"
#include "common/xml/XmlTagScan.h"
#include "common/xml/XmlWriter.h"
#include "platform/AtomicSaveQt.h"
#include "platform/RegularFile.h"

namespace {

// An element "p:item" is bound through "xmlns:p", a plain "item" through "xmlns".
QString NamespaceAttributeName(const QString& elementName) {
    const qsizetype colon = elementName.indexOf(u':');
    return colon < 0 ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + elementName.left(colon);
}

}  // namespace

void CXmlDocument::Release() {
    m_document.reset();
}

bool CXmlDocument::Parse(QXmlStreamReader& reader) {
    m_lastError.clear();
    return ParseXmlDocument(reader, m_document, &m_lastError, m_limits);
}

bool CXmlDocument::Load(const QString& path) {
    Release();
    m_path = path;
    m_document = CXmlNode::Create(NODE_DOCUMENT);
    const platform::RegularFile opened = platform::OpenRegularFile(QFile::encodeName(path).constData());
    if (!opened.ok()) {
        m_lastError = opened.notRegular
                          ? QStringLiteral("%1 is not a file").arg(path)
                          : QString::fromLocal8Bit(platform::RegularFileErrorText(opened).c_str());
        return false;
    }
    // Checked before reading, so an oversized file is never pulled into memory. No QFile owns the
    // descriptor yet, hence the close by hand.
    if (m_maxBytes > 0 && opened.size > m_maxBytes) {
        ::close(opened.fd);
        m_lastError = QStringLiteral("the file is larger than %1 bytes").arg(m_maxBytes);
        return false;
    }
    QFile file;
    // After a successful open the QFile closes the descriptor, so the returns further down need no
    // close of their own.
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        m_lastError = file.errorString();
        return false;
    }
    // Read whole, so the start tags are looked at before the reader sees them.
    const QByteArray bytes = file.readAll();
    // readAll() reports no failure by itself; without this test a read that broke off would be
    // parsed as if it were the whole file.
    if (file.error() != QFileDevice::NoError) {
        m_lastError = file.errorString();
        return false;
    }
    // An empty result means that no start tag was refused; assigning it also clears the message of
    // an earlier call.
    m_lastError = FindCrowdedStartTag(bytes, m_limits.maxAttributes);
    if (!m_lastError.isEmpty()) return false;
    QXmlStreamReader reader(bytes);
    if (Parse(reader)) return true;
    m_document = CXmlNode::Create(NODE_DOCUMENT);
    return false;
}

bool CXmlDocument::LoadXml(const QString& text) {
    Release();
    m_path.clear();
    m_document = CXmlNode::Create(NODE_DOCUMENT);
    m_lastError = FindCrowdedStartTag(text, m_limits.maxAttributes);
    if (!m_lastError.isEmpty()) return false;
    QXmlStreamReader reader(text);
    if (Parse(reader)) return true;
    m_document = CXmlNode::Create(NODE_DOCUMENT);
    return false;
}

bool CXmlDocument::Save() {
    if (m_path.isEmpty()) return false;
    return Save(m_path);
}

bool CXmlDocument::Save(const QString& path) {
    if (path.isEmpty() || !m_document) return false;
    // Recorded ahead of the checks below, so the path changes even when this save fails.
    m_path = path;
    if (!GetDocumentElement()) {
        m_lastError = QStringLiteral("the document has no element");
        return false;
    }
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    if (!WriteXmlDocument(*m_document, text)) {
        m_lastError = QStringLiteral("the document holds text that XML cannot carry");
        return false;
    }
    QString error;
    if (!platform::SaveFileAtomically(path, text.data(), &error)) {
        m_lastError = error;
        return false;
    }
    m_lastError.clear();
    return true;
}

XmlNodePtr CXmlDocument::SelectSingleNode(const QString& path) const {
    const auto nodes = SelectXmlPath(m_document, path);
    // An expression that is not understood and one that selects nothing both end as null here;
    // SelectNodes tells them apart.
    if (!nodes || nodes->empty()) return nullptr;
    return nodes->front();
}

std::unique_ptr<CXmlNodeList> CXmlDocument::SelectNodes(const QString& path) const {
    auto nodes = SelectXmlPath(m_document, path);
    if (!nodes) return nullptr;
    return std::make_unique<CXmlNodeList>(std::move(*nodes));
}

XmlNodePtr CXmlDocument::CreateNode(int type, const QString& name, const QString& namespaceUri) const {
    // The document held is only a condition here: the new node is not linked to it.
    if (!m_document || type == NODE_DOCUMENT) return nullptr;
    XmlNodePtr node = CXmlNode::Create(type, name);
    // The namespace is ignored for anything but an element.
    if (!node || namespaceUri.isEmpty() || type != NODE_ELEMENT) return node;
    // "p:item" with the namespace "urn:x" gets the attribute xmlns:p="urn:x".
    node->SetNamedAttribute(CXmlNode::Create(NODE_ATTRIBUTE, NamespaceAttributeName(name), namespaceUri));
    return node;
}

XmlNodePtr CXmlDocument::CreateAttribute(const QString& name) const {
    if (!m_document) return nullptr;
    return CXmlNode::Create(NODE_ATTRIBUTE, name);
}

XmlNodePtr CXmlDocument::GetDocumentElement() const {
    if (!m_document) return nullptr;
    // Comments and processing instructions may stand before the element, so the first child is not
    // enough.
    for (const XmlNodePtr& node : m_document->GetChildNodes())
        if (node->GetNodeType() == NODE_ELEMENT) return node;
    return nullptr;
}
