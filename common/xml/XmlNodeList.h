#pragma once
// A snapshot of selected nodes in document order, walked with NextNode as a DOM node list is.
#include <vector>

#include "common/xml/XmlNode.h"

class CXmlNodeList {
public:
    explicit CXmlNodeList(std::vector<XmlNodePtr> nodes) : m_nodes(std::move(nodes)) {}

    int GetLength() const { return static_cast<int>(m_nodes.size()); }
    // Null for an index outside the list.
    XmlNodePtr GetItem(int index) const;
    // The next node of the walk, null after the last one.
    XmlNodePtr NextNode();
    void Reset() { m_next = 0; }

private:
    std::vector<XmlNodePtr> m_nodes;
    size_t m_next = 0;
};
