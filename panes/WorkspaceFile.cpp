/*
 * Converts between a tree of folders and files and an XML document of nested NODE elements below
 * ROOT. Reading loads the document under fixed limits, checks the root element and hands each
 * usable node to a CWorkspaceBuilder; writing builds the whole document from the tree's data
 * blocks and then saves it. Both directions keep their own stack instead of recursing, so deep
 * nesting does not use up the call stack. The reader lets a node take attributes it lacks from the
 * siblings before it, while the writer sets all five on each node.
 */
#include "panes/WorkspaceFile.h"

#include "common/xml/XmlDocument.h"
#include "panes/BaseTreeCtrl.h"

#include <vector>

namespace workspace {
namespace {

const QString kRootElement = QStringLiteral("ROOT");
const QString kNodeElement = QStringLiteral("NODE");
const QString kEmptyDocument = QStringLiteral("<ROOT/>");
const QString kLabel = QStringLiteral("label");
const QString kPathname = QStringLiteral("pathname");
const QString kEncoding = QStringLiteral("encoding");
const QString kType = QStringLiteral("type");
const QString kFolder = QStringLiteral("folder");

// The values a chain of sibling nodes starts with; each node's attributes replace them in turn.
struct NodeValues {
    QString label;
    QString pathname;
    std::int32_t encoding = ENCODING_AUTO;
    std::int32_t type = ITEMTYPE_NONE;
    // Until a node in the chain says otherwise, it is taken as a folder.
    std::int32_t folder = 1;
};

// As C's atoi reads it: leading blanks, a sign, then digits; anything else reads as 0.
std::int32_t ReadNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) negative = text.at(i++) == u'-';
    std::int64_t value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        // Checked after each digit, so the 64-bit value cannot overflow. "2147483648" reads as 0,
        // and so does "-2147483648", since the sign is applied only at the end; " -12x" reads as
        // -12.
        if (value > INT32_MAX) return 0;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// An absent attribute leaves the value of the sibling before it: after a node with folder 0 and
// pathname "/a", one with only pathname "/b" is read as a file too.
void ApplyAttributes(const CXmlNode& node, NodeValues& values) {
    if (const XmlNodePtr a = node.GetNamedAttribute(kLabel)) values.label = a->GetNodeValue();
    if (const XmlNodePtr a = node.GetNamedAttribute(kPathname)) values.pathname = a->GetNodeValue();
    if (const XmlNodePtr a = node.GetNamedAttribute(kEncoding))
        values.encoding = ReadNumber(a->GetNodeValue());
    if (const XmlNodePtr a = node.GetNamedAttribute(kType)) values.type = ReadNumber(a->GetNodeValue());
    if (const XmlNodePtr a = node.GetNamedAttribute(kFolder)) values.folder = ReadNumber(a->GetNodeValue());
}

bool HasElementChildren(const CXmlNode& node) {
    for (const XmlNodePtr& child : node.GetChildNodes())
        if (child->GetNodeType() == NODE_ELEMENT) return true;
    return false;
}

// One chain of sibling nodes being read: only elements count, so text, white space and comments
// between them change nothing.
struct Chain {
    // Points into the parent node, which the document must keep alive while the chain is read.
    const std::vector<XmlNodePtr>* nodes;
    size_t next;
    QTreeWidgetItem* parent;
    NodeValues values;
};

void ReadNodes(const CXmlNode& rootElement, CWorkspaceBuilder& builder) {
    std::vector<Chain> chains{{&rootElement.GetChildNodes(), 0, nullptr, {}}};
    while (!chains.empty()) {
        Chain& chain = chains.back();
        if (chain.next >= chain.nodes->size()) {
            chains.pop_back();
            continue;
        }
        // next moves on before the node is handled, so the chain resumes at the following sibling
        // once the children are done.
        const CXmlNode& node = *(*chain.nodes)[chain.next++];
        if (node.GetNodeType() != NODE_ELEMENT) continue;
        ApplyAttributes(node, chain.values);
        const NodeValues& v = chain.values;
        // A folder value other than 1 means a file. A folder without a label is not added as one,
        // but still becomes a file if it has a pathname.
        if (v.folder == 1 && !v.label.isEmpty()) {
            QTreeWidgetItem* folder = builder.AddFolder(chain.parent, v.label);
            // Children start with fresh values and inherit nothing from their parent. The push may
            // move the vector's contents, so chain and v must not be used after it.
            if (HasElementChildren(node)) chains.push_back({&node.GetChildNodes(), 0, folder, {}});
        } else if (!v.pathname.isEmpty()) {
            // Elements below a file node are not read.
            builder.AddFile(v.pathname, chain.parent, v.type, v.encoding);
        }
    }
}

XmlNodePtr MakeNode(const TreeItemData& data) {
    XmlNodePtr element = CXmlNode::Create(NODE_ELEMENT, kNodeElement);
    const std::pair<const QString&, QString> attributes[] = {
        {kLabel, data.szLabel},
        {kPathname, data.szPath},
        {kEncoding, QString::number(data.nEncoding)},
        {kType, QString::number(data.nType)},
        {kFolder, QString::number(data.bFolder)},
    };
    for (const auto& [name, value] : attributes)
        element->SetNamedAttribute(CXmlNode::Create(NODE_ATTRIBUTE, name, value));
    return element;
}

// Items without a block are left out with everything below them.
void WriteNodes(const CBaseTreeCtrl& tree, const XmlNodePtr& rootElement) {
    struct Pending {
        const QTreeWidgetItem* item;
        XmlNodePtr parent;
    };
    std::vector<Pending> pending;
    // Pushed last to first, so that the first item is popped first. Its children then go on top of
    // its siblings, which gives the document the order of the tree.
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i)
        pending.push_back({tree.topLevelItem(i), rootElement});
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const TreeItemData* data = CBaseTreeCtrl::GetItemData(next.item);
        if (!data) continue;
        XmlNodePtr element = MakeNode(*data);
        // Each pending child carries this element as its parent, so it lands in the right place
        // whenever it is popped.
        next.parent->AppendChild(element);
        for (int i = next.item->childCount() - 1; i >= 0; --i)
            pending.push_back({next.item->child(i), element});
    }
}

}  // namespace

bool ReadWorkspaceFile(const QString& path, CWorkspaceBuilder& builder, QString* error) {
    CXmlDocument document;
    // The limits have to be in place before Load, which does the parsing.
    document.SetLimits({kMaxDepth, kMaxNodes}, kMaxFileBytes);
    if (!document.Load(path)) {
        if (error) *error = document.GetLastError();
        return false;
    }
    const XmlNodePtr root = document.GetDocumentElement();
    if (!root || root->GetNodeName() != kRootElement) {
        if (error) *error = QStringLiteral("it has no ROOT element");
        return false;
    }
    // Reached only after the checks above, so a file refused there adds nothing to the builder.
    ReadNodes(*root, builder);
    return true;
}

bool WriteWorkspaceFile(const QString& path, const CBaseTreeCtrl& tree, QString* error) {
    CXmlDocument document;
    // Gives the document the ROOT element that WriteNodes appends to; an empty tree is saved as
    // just that.
    document.LoadXml(kEmptyDocument);
    WriteNodes(tree, document.GetDocumentElement());
    if (document.Save(path)) return true;
    if (error) *error = document.GetLastError();
    return false;
}

}  // namespace workspace
