/*
 * Walks the tree with a stack of its own and passes each node to a QXmlStreamWriter. Content that
 * would break the markup stops the walk at once, and output already written stays on the device.
 * Errors the writer meets itself are remembered by it and asked for once at the end.
 */
#include "common/xml/XmlWriter.h"

#include <QIODevice>
#include <QXmlStreamWriter>
#include <vector>

namespace {

const QString kLineEnd = QStringLiteral("\n");

// XML has no escape inside a comment or an instruction, so text that would end one early is
// refused. A final "-" counts too, as it would run into the closing "-->".
bool CanWriteLeaf(const CXmlNode& node) {
    const QString& value = node.GetNodeValue();
    switch (node.GetNodeType()) {
        case NODE_COMMENT:
            return !value.contains(QStringLiteral("--")) && !value.endsWith(u'-');
        case NODE_PROCESSING_INSTRUCTION:
            return !value.contains(QStringLiteral("?>"));
        default:
            return true;
    }
}

bool WriteLeaf(const CXmlNode& node, QXmlStreamWriter& writer) {
    if (!CanWriteLeaf(node)) return false;
    switch (node.GetNodeType()) {
        case NODE_TEXT:
            writer.writeCharacters(node.GetNodeValue());
            break;
        case NODE_CDATA_SECTION:
            // Needs no check above: writeCDATA splits text that contains "]]>" over several
            // sections.
            writer.writeCDATA(node.GetNodeValue());
            break;
        case NODE_COMMENT:
            writer.writeComment(node.GetNodeValue());
            break;
        case NODE_PROCESSING_INSTRUCTION:
            writer.writeProcessingInstruction(node.GetNodeName(), node.GetNodeValue());
            break;
        default:
            break;
    }
    return true;
}

void OpenElement(const CXmlNode& element, QXmlStreamWriter& writer) {
    writer.writeStartElement(element.GetNodeName());
    for (const XmlNodePtr& attribute : element.GetAttributes())
        writer.writeAttribute(attribute->GetNodeName(), attribute->GetNodeValue());
}

// Writes one top-level node and everything below it without recursion.
bool WriteSubtree(const CXmlNode& top, QXmlStreamWriter& writer) {
    struct Frame {
        const CXmlNode* node;
        bool opened;
    };
    std::vector<Frame> pending{{&top, false}};
    while (!pending.empty()) {
        Frame& frame = pending.back();
        const CXmlNode& node = *frame.node;
        if (node.GetNodeType() != NODE_ELEMENT) {
            if (!WriteLeaf(node, writer)) return false;
            pending.pop_back();
            continue;
        }
        // An element on top for the second time has had all its children written and popped, so
        // its end tag is due.
        if (frame.opened) {
            writer.writeEndElement();
            pending.pop_back();
            continue;
        }
        // Must be set before the pushes below: they can move the vector's storage and leave this
        // reference dangling. The node itself belongs to the tree and stays valid.
        frame.opened = true;
        OpenElement(node, writer);
        const auto& children = node.GetChildNodes();
        // Reverse order puts the first child on top of the stack, so children are written in
        // document order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back({it->get(), false});
    }
    return true;
}

}  // namespace

bool WriteXmlDocument(const CXmlNode& document, QIODevice& device) {
    QXmlStreamWriter writer(&device);
    writer.writeStartDocument();
    for (const XmlNodePtr& node : document.GetChildNodes()) {
        // Comes before each top-level node, so the first one starts on the line after the
        // declaration. Nothing is added inside elements, where white space would change the
        // content.
        writer.writeCharacters(kLineEnd);
        if (!WriteSubtree(*node, writer)) return false;
    }
    // Ends the file with a line end of its own.
    writer.writeEndDocument();
    return !writer.hasError();
}
