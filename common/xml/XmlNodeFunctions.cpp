/*
 * Forwards each call to the node's own method or to SelectXmlPath after a null check; no state is
 * held here.
 */
#include "common/xml/XmlNodeFunctions.h"

#include "common/xml/XmlPath.h"

QString GetNodeText(const XmlNodePtr& node) {
    return node ? node->GetText() : QString();
}

bool SetNodeValue(const XmlNodePtr& node, const QString& text) {
    return node && node->SetNodeValue(text);
}

XmlNodePtr GetNodeAttribute(const XmlNodePtr& node, const QString& name) {
    return node ? node->GetNamedAttribute(name) : nullptr;
}

bool SetNodeAttribute(const XmlNodePtr& node, const XmlNodePtr& attribute) {
    return node && node->SetNamedAttribute(attribute) != nullptr;
}

XmlNodePtr SelectChildNode(const XmlNodePtr& node, const QString& path) {
    const auto nodes = SelectXmlPath(node, path);
    // An unreadable path (no list) and a path without matches (empty list) both become null here,
    // while SelectChildNodes returns an empty list for the second.
    if (!nodes || nodes->empty()) return nullptr;
    return nodes->front();
}

std::unique_ptr<CXmlNodeList> SelectChildNodes(const XmlNodePtr& node, const QString& path) {
    auto nodes = SelectXmlPath(node, path);
    if (!nodes) return nullptr;
    return std::make_unique<CXmlNodeList>(std::move(*nodes));
}
