/*
 * Pulls tokens from the reader one at a time and builds the tree with a stack of open nodes: the
 * document at the bottom, the innermost open element on top. A token is counted against the limits
 * first and only then becomes a node under the top of the stack. The first problem, whether a
 * limit, a refused token or a reader error, ends the loop and is reported with the reader's
 * position. Nodes appended before a failure stay in the document, so a caller that gets false
 * holds a partial tree.
 */
#include "common/xml/XmlParser.h"

#include <QXmlStreamReader>
#include <vector>

namespace {

XmlNodePtr MakeElement(const QXmlStreamReader& reader) {
    XmlNodePtr element = CXmlNode::Create(NODE_ELEMENT, reader.qualifiedName().toString());
    if (!element) return nullptr;
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        XmlNodePtr node = CXmlNode::Create(NODE_ATTRIBUTE, attribute.qualifiedName().toString(),
                                           attribute.value().toString());
        if (!node) return nullptr;
        // The reader has refused a name given twice.
        element->AppendDistinctAttribute(node);
    }
    return element;
}

void AppendCharacters(const QXmlStreamReader& reader, const XmlNodePtr& parent) {
    // Outside the root element, well-formed XML has only white space as text; the tree does not
    // keep it.
    if (parent->GetNodeType() == NODE_DOCUMENT) return;
    if (reader.isCDATA()) {
        parent->AppendChild(CXmlNode::Create(NODE_CDATA_SECTION, {}, reader.text().toString()));
        return;
    }
    const auto& children = parent->GetChildNodes();
    // The reader may deliver one run of text in pieces. "a" followed directly by "b" becomes one
    // text node "ab"; a comment, element or CDATA section in between starts a new node.
    if (!children.empty() && children.back()->GetNodeType() == NODE_TEXT) {
        const XmlNodePtr& last = children.back();
        last->SetNodeValue(last->GetNodeValue() + reader.text().toString());
        return;
    }
    parent->AppendChild(CXmlNode::Create(NODE_TEXT, {}, reader.text().toString()));
}

QString Located(const QXmlStreamReader& reader, const QString& message) {
    return QStringLiteral("line %1, column %2: %3")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber())
        .arg(message);
}

// The depth is the stack size before the new element is pushed, and the document takes one place,
// so the root element sees 1. With maxDepth 2, a third nested element sees 3 and is refused.
QString CheckLimits(const QXmlStreamReader& reader, const XmlLimits& limits, size_t depth, qint64& nodes) {
    const QXmlStreamReader::TokenType token = reader.tokenType();
    if (token == QXmlStreamReader::StartElement) {
        // An element with three attributes adds four to the running count.
        nodes += 1 + reader.attributes().size();
        if (limits.maxAttributes > 0 && reader.attributes().size() > limits.maxAttributes)
            return QStringLiteral("element '%1' has more than %2 attributes")
                .arg(reader.qualifiedName())
                .arg(limits.maxAttributes);
        if (limits.maxDepth > 0 && depth > static_cast<size_t>(limits.maxDepth))
            return QStringLiteral("elements are nested more than %1 deep").arg(limits.maxDepth);
    } else if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::Comment ||
               token == QXmlStreamReader::ProcessingInstruction) {
        // This counts tokens, so text that is later merged into a neighbour or dropped outside the
        // root counts too.
        ++nodes;
    }
    if (limits.maxNodes > 0 && nodes > limits.maxNodes)
        return QStringLiteral("the document holds more than %1 nodes").arg(limits.maxNodes);
    return {};
}

}  // namespace

bool ParseXmlDocument(QXmlStreamReader& reader, const XmlNodePtr& document, QString* error,
                      const XmlLimits& limits) {
    // With namespace processing off, a prefix is simply part of the name and needs no declaration.
    reader.setNamespaceProcessing(false);
    std::vector<XmlNodePtr> open{document};
    QString problem;
    qint64 nodes = 0;
    while (problem.isEmpty() && !reader.atEnd()) {
        reader.readNext();
        // Runs before the switch so that the node that breaks a limit is never built.
        problem = CheckLimits(reader, limits, open.size(), nodes);
        if (!problem.isEmpty()) break;
        switch (reader.tokenType()) {
            case QXmlStreamReader::DTD:
                problem = QStringLiteral("document type declarations are not accepted");
                break;
            case QXmlStreamReader::EntityReference:
                problem = QStringLiteral("entity '%1' is not declared").arg(reader.name());
                break;
            case QXmlStreamReader::StartElement: {
                XmlNodePtr element = MakeElement(reader);
                if (!element || !open.back()->AppendChild(element)) {
                    problem = QStringLiteral("element '%1' cannot be read").arg(reader.qualifiedName());
                    // Leaves only the switch; the loop condition then sees the message and stops.
                    break;
                }
                // Pushed only once it is attached. The reader reports an end for each start, for
                // "<a/>" as well, so pops match pushes and the document stays at the bottom.
                open.push_back(std::move(element));
                break;
            }
            case QXmlStreamReader::EndElement:
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                AppendCharacters(reader, open.back());
                break;
            case QXmlStreamReader::Comment:
                open.back()->AppendChild(CXmlNode::Create(NODE_COMMENT, {}, reader.text().toString()));
                break;
            case QXmlStreamReader::ProcessingInstruction:
                open.back()->AppendChild(CXmlNode::Create(NODE_PROCESSING_INSTRUCTION,
                                                          reader.processingInstructionTarget().toString(),
                                                          reader.processingInstructionData().toString()));
                break;
            default:
                break;
        }
    }
    // A reader error also makes atEnd true, so it ends the loop and is picked up here.
    if (problem.isEmpty() && reader.hasError()) problem = reader.errorString();
    if (problem.isEmpty()) return true;
    if (error) *error = Located(reader, problem);
    return false;
}
