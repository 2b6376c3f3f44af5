#pragma once
// One node of an XML document tree: the document itself, an element, an attribute, text, CDATA, a
// comment or a processing instruction. Nodes are shared: a caller may keep one after its document
// is gone. Attributes keep their order; text keeps its white space.
#include <QString>
#include <memory>
#include <vector>

class CXmlNode;
using XmlNodePtr = std::shared_ptr<CXmlNode>;

// The DOM's node type numbers.
enum XmlNodeType : int {
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
};

class CXmlNode : public std::enable_shared_from_this<CXmlNode> {
public:
    // Null for a type not listed above, or for an element, attribute or processing instruction whose
    // name is not a valid XML name.
    static XmlNodePtr Create(int type, const QString& name = {}, const QString& value = {});
    ~CXmlNode();
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    XmlNodeType GetNodeType() const { return m_type; }
    // The element, attribute or target name; "#text", "#cdata-section", "#comment" or "#document".
    const QString& GetNodeName() const { return m_name; }
    // The value of an attribute, text, CDATA, comment or processing instruction; empty otherwise.
    const QString& GetNodeValue() const { return m_value; }
    // False for an element or the document, which carry no value of their own.
    bool SetNodeValue(const QString& value);
    // The value of a leaf; for an element or the document, its text and CDATA descendants joined.
    QString GetText() const;

    XmlNodePtr GetParentNode() const { return m_parent.lock(); }
    const std::vector<XmlNodePtr>& GetChildNodes() const { return m_children; }
    bool HasChildNodes() const { return !m_children.empty(); }
    XmlNodePtr FirstChild() const;
    XmlNodePtr NextSibling() const;
    // Appends the child last, taking it from its old parent. Null when the child is null, an
    // attribute or a document, this node or one of its ancestors, or does not fit here (only an
    // element or the document holds children; the document holds one element and no text).
    XmlNodePtr AppendChild(const XmlNodePtr& child);

    // Elements only; other nodes have no attribute map.
    bool HasAttributeMap() const { return m_type == NODE_ELEMENT; }
    const std::vector<XmlNodePtr>& GetAttributes() const { return m_attributes; }
    XmlNodePtr GetNamedAttribute(const QString& name) const;
    // Replaces the attribute of the same name in its place, or appends it. Null when this node has no
    // attribute map or the attribute is not a free attribute node.
    XmlNodePtr SetNamedAttribute(const XmlNodePtr& attribute);
    // Appends an attribute without looking for one of the same name, for the reader, which refuses
    // a name given twice; an attribute with an owner is refused (null).
    XmlNodePtr AppendDistinctAttribute(const XmlNodePtr& attribute);

private:
    CXmlNode(XmlNodeType type, QString name, QString value);
    bool CanHoldChild(const CXmlNode& child) const;
    bool IsSelfOrAncestorOf(const CXmlNode* node) const;
    void Detach();

    XmlNodeType m_type;
    QString m_name;
    QString m_value;
    std::weak_ptr<CXmlNode> m_parent;
    std::vector<XmlNodePtr> m_children;
    std::vector<XmlNodePtr> m_attributes;
    // Where this node last was among its parent's children; checked before use.
    mutable size_t m_indexHint = 0;
};

// True for a name that XML accepts for an element or attribute (namespace prefixes included).
bool IsValidXmlName(const QString& name);
