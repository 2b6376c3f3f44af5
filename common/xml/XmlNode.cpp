/*
 * Holds the tree together and guards its shape. A parent owns its children and attributes through
 * shared pointers, while the link up is weak, so parent and child do not keep each other alive,
 * and a child kept after its parent is gone simply has no parent. Nodes come from Create and are
 * linked by AppendChild and the attribute setters, which make their checks before they change a
 * link, so a refused call leaves both sides as they were. Walks down a subtree use a stack of
 * their own, as depth is set by the input.
 */
#include "common/xml/XmlNode.h"

#include <algorithm>

namespace {

QString DefaultName(XmlNodeType type) {
    switch (type) {
        case NODE_TEXT:
            return QStringLiteral("#text");
        case NODE_CDATA_SECTION:
            return QStringLiteral("#cdata-section");
        case NODE_COMMENT:
            return QStringLiteral("#comment");
        case NODE_DOCUMENT:
            return QStringLiteral("#document");
        default:
            return {};
    }
}

bool IsNameStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u':';
}

bool IsNameChar(QChar c) {
    return IsNameStart(c) || c.isDigit() || c == u'-' || c == u'.' || c.category() == QChar::Mark_NonSpacing;
}

bool IsKnownType(int type) {
    switch (type) {
        case NODE_ELEMENT:
        case NODE_ATTRIBUTE:
        case NODE_TEXT:
        case NODE_CDATA_SECTION:
        case NODE_PROCESSING_INSTRUCTION:
        case NODE_COMMENT:
        case NODE_DOCUMENT:
            return true;
        default:
            return false;
    }
}

bool IsNamedType(int type) {
    return type == NODE_ELEMENT || type == NODE_ATTRIBUTE || type == NODE_PROCESSING_INSTRUCTION;
}

}  // namespace

bool IsValidXmlName(const QString& name) {
    // The empty test comes first because front() needs a character. "a1" passes, "1a" does not.
    if (name.isEmpty() || !IsNameStart(name.front())) return false;
    return std::all_of(name.begin(), name.end(), IsNameChar);
}

XmlNodePtr CXmlNode::Create(int type, const QString& name, const QString& value) {
    if (!IsKnownType(type)) return nullptr;
    if (IsNamedType(type) && !IsValidXmlName(name)) return nullptr;
    const auto nodeType = static_cast<XmlNodeType>(type);
    // For a type with a fixed name, such as text or a comment, the name passed in is dropped.
    QString nodeName = IsNamedType(type) ? name : DefaultName(nodeType);
    // A value passed for an element or the document is dropped without an error; their text lives
    // in child nodes.
    const bool hasValue = type != NODE_ELEMENT && type != NODE_DOCUMENT;
    // The constructor is private, so std::make_shared could not call it. The node must be owned by
    // a shared pointer from the start, because linking relies on weak_from_this().
    return XmlNodePtr(new CXmlNode(nodeType, std::move(nodeName), hasValue ? value : QString()));
}

CXmlNode::CXmlNode(XmlNodeType type, QString name, QString value)
    : m_type(type), m_name(std::move(name)), m_value(std::move(value)) {}

// Tears the subtree down without recursion, so a deeply nested document cannot exhaust the stack.
CXmlNode::~CXmlNode() {
    std::vector<XmlNodePtr> pending = std::move(m_children);
    while (!pending.empty()) {
        XmlNodePtr node = std::move(pending.back());
        pending.pop_back();
        // Someone else still holds this node, so it keeps its subtree and only this reference
        // goes.
        if (node.use_count() != 1) continue;
        // The children move to the stack before the node dies, so its own destructor finds none
        // and does not recurse.
        for (auto& child : node->m_children) pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

bool CXmlNode::SetNodeValue(const QString& value) {
    if (m_type == NODE_ELEMENT || m_type == NODE_DOCUMENT) return false;
    m_value = value;
    return true;
}

QString CXmlNode::GetText() const {
    if (m_type != NODE_ELEMENT && m_type != NODE_DOCUMENT) return m_value;
    QString text;
    // Raw pointers are enough: this node keeps its subtree alive during the walk.
    std::vector<const CXmlNode*> pending{this};
    while (!pending.empty()) {
        const CXmlNode* node = pending.back();
        pending.pop_back();
        if (node->m_type == NODE_TEXT || node->m_type == NODE_CDATA_SECTION) text += node->m_value;
        // Pushed last to first, so that the first child is popped next and the text comes out in
        // document order: <a>x<b>y</b>z</a> gives "xyz".
        for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it)
            pending.push_back(it->get());
    }
    return text;
}

XmlNodePtr CXmlNode::FirstChild() const {
    return m_children.empty() ? nullptr : m_children.front();
}

XmlNodePtr CXmlNode::NextSibling() const {
    const XmlNodePtr parent = m_parent.lock();
    // An attribute has a parent too but is not among its children.
    if (!parent || m_type == NODE_ATTRIBUTE) return nullptr;
    const auto& siblings = parent->m_children;
    // The hint goes stale when an earlier sibling leaves. Take a, b, c and remove a: b still has
    // hint 1, where c now stands, so the search runs and corrects it to 0. The size test must come
    // first, since c's hint 2 is now past the end.
    if (m_indexHint >= siblings.size() || siblings[m_indexHint].get() != this) {
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [this](const XmlNodePtr& node) { return node.get() == this; });
        if (it == siblings.end()) return nullptr;
        m_indexHint = static_cast<size_t>(it - siblings.begin());
    }
    const size_t next = m_indexHint + 1;
    if (next >= siblings.size()) return nullptr;
    // Handing the position on spares the next call the search, so a walk over all siblings stays
    // linear even after a removal.
    siblings[next]->m_indexHint = next;
    return siblings[next];
}

bool CXmlNode::CanHoldChild(const CXmlNode& child) const {
    if (child.m_type == NODE_ATTRIBUTE || child.m_type == NODE_DOCUMENT) return false;
    if (m_type == NODE_ELEMENT) return true;
    if (m_type != NODE_DOCUMENT) return false;
    // Text directly under the document would lie outside the root element.
    if (child.m_type == NODE_TEXT || child.m_type == NODE_CDATA_SECTION) return false;
    if (child.m_type != NODE_ELEMENT) return true;
    // The child itself is not counted, so the document's own element can be appended again, which
    // moves it behind the other children.
    return std::none_of(m_children.begin(), m_children.end(), [&child](const XmlNodePtr& node) {
        return node->m_type == NODE_ELEMENT && node.get() != &child;
    });
}

// Each step locks the parent and so keeps it alive while it is looked at. The node passed in must
// be owned by a shared pointer, or shared_from_this() throws.
bool CXmlNode::IsSelfOrAncestorOf(const CXmlNode* node) const {
    for (std::shared_ptr<const CXmlNode> current = node->shared_from_this(); current;
         current = current->m_parent.lock()) {
        if (current.get() == this) return true;
    }
    return false;
}

void CXmlNode::Detach() {
    const XmlNodePtr parent = m_parent.lock();
    m_parent.reset();
    if (!parent) return;
    auto& list = m_type == NODE_ATTRIBUTE ? parent->m_attributes : parent->m_children;
    // Siblings behind the gap keep their old m_indexHint; NextSibling notices and corrects it.
    std::erase_if(list, [this](const XmlNodePtr& node) { return node.get() == this; });
}

XmlNodePtr CXmlNode::AppendChild(const XmlNodePtr& child) {
    // These checks precede Detach, so a refused child stays with its old parent. A cycle of
    // children would also keep its nodes alive for good.
    if (!child || !CanHoldChild(*child)) return nullptr;
    // Only a node with children can be an ancestor; a fresh node is appended without the walk up.
    if (child.get() == this || (child->HasChildNodes() && child->IsSelfOrAncestorOf(this))) return nullptr;
    // Must come before the size is read, as the child may already be in this list: with a, b, c,
    // appending a again first leaves b, c, and a then gets hint 2.
    child->Detach();
    child->m_parent = weak_from_this();
    child->m_indexHint = m_children.size();
    m_children.push_back(child);
    return child;
}

// Names are compared as written, with prefix and letter case, so "p:id" and "id" are different
// attributes.
XmlNodePtr CXmlNode::GetNamedAttribute(const QString& name) const {
    const auto it = std::find_if(m_attributes.begin(), m_attributes.end(),
                                 [&name](const XmlNodePtr& node) { return node->m_name == name; });
    return it == m_attributes.end() ? nullptr : *it;
}

XmlNodePtr CXmlNode::AppendDistinctAttribute(const XmlNodePtr& attribute) {
    if (!HasAttributeMap() || !attribute || attribute->m_type != NODE_ATTRIBUTE) return nullptr;
    // An attribute whose owner has been destroyed counts as free, because its weak link no longer
    // locks.
    if (attribute->m_parent.lock()) return nullptr;
    attribute->m_parent = weak_from_this();
    m_attributes.push_back(attribute);
    return attribute;
}

XmlNodePtr CXmlNode::SetNamedAttribute(const XmlNodePtr& attribute) {
    if (!HasAttributeMap() || !attribute || attribute->m_type != NODE_ATTRIBUTE) return nullptr;
    const XmlNodePtr owner = attribute->m_parent.lock();
    // Setting an attribute that is already here changes nothing; without this line the next test
    // would refuse it as owned.
    if (owner.get() == this) return attribute;
    if (owner) return nullptr;
    attribute->m_parent = weak_from_this();
    // A match is replaced in its slot, so the order stays: in a="1" b="2" a new a still comes
    // first. The old attribute loses its parent link and may then be set on another element.
    const auto it =
        std::find_if(m_attributes.begin(), m_attributes.end(),
                     [&attribute](const XmlNodePtr& node) { return node->m_name == attribute->m_name; });
    if (it == m_attributes.end()) {
        m_attributes.push_back(attribute);
        return attribute;
    }
    (*it)->m_parent.reset();
    *it = attribute;
    return attribute;
}
