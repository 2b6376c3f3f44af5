#pragma once
// Operations on single nodes, as the callers of CXmlDocument use them. A null node gives the
// empty or failing result.
#include <QString>
#include <memory>

#include "common/xml/XmlNode.h"
#include "common/xml/XmlNodeList.h"

// The text of the node and all its descendants.
QString GetNodeText(const XmlNodePtr& node);
// False for a node that carries no value (an element or a document).
bool SetNodeValue(const XmlNodePtr& node, const QString& text);
// Null when the node has no attribute map or no attribute of that name.
XmlNodePtr GetNodeAttribute(const XmlNodePtr& node, const QString& name);
// False when the node has no attribute map or the attribute belongs to another element.
bool SetNodeAttribute(const XmlNodePtr& node, const XmlNodePtr& attribute);
// The first node, or all nodes, the path selects relative to the node (see SelectXmlPath).
XmlNodePtr SelectChildNode(const XmlNodePtr& node, const QString& path);
std::unique_ptr<CXmlNodeList> SelectChildNodes(const XmlNodePtr& node, const QString& path);
