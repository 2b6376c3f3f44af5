/*
 * Bounds-checked access by index beside a forward walk, whose position GetItem neither uses nor
 * moves.
 */
#include "common/xml/XmlNodeList.h"

XmlNodePtr CXmlNodeList::GetItem(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_nodes.size()) return nullptr;
    return m_nodes[static_cast<size_t>(index)];
}

XmlNodePtr CXmlNodeList::NextNode() {
    if (m_next >= m_nodes.size()) return nullptr;
    return m_nodes[m_next++];
}
