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
        element->SetNamedAttribute(node);
    }
    return element;
}

void AppendCharacters(const QXmlStreamReader& reader, const XmlNodePtr& parent) {
    if (parent->GetNodeType() == NODE_DOCUMENT) return;
    if (reader.isCDATA()) {
        parent->AppendChild(CXmlNode::Create(NODE_CDATA_SECTION, {}, reader.text().toString()));
        return;
    }
    const auto& children = parent->GetChildNodes();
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

}  // namespace

bool ParseXmlDocument(QXmlStreamReader& reader, const XmlNodePtr& document, QString* error) {
    reader.setNamespaceProcessing(false);
    std::vector<XmlNodePtr> open{document};
    QString problem;
    while (problem.isEmpty() && !reader.atEnd()) {
        switch (reader.readNext()) {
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
                    break;
                }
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
    if (problem.isEmpty() && reader.hasError()) problem = reader.errorString();
    if (problem.isEmpty()) return true;
    if (error) *error = Located(reader, problem);
    return false;
}
