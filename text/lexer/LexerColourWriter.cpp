/*
 * Saves style colours by editing the file's text at exact offsets instead of writing the XML anew.
 * SaveLexerColours reads and decodes the bytes, RewriteColours finds the COLOUR tags and gathers
 * the edits, and the result is compared with the old bytes before a save. When the text is not
 * valid UTF-8 or the tags cannot be located reliably, SaveThroughDocument loads the file again as
 * a node tree and changes the attributes there. A file that cannot be read ends the save at once,
 * without that second way.
 */
#include "text/lexer/LexerColourWriter.h"

#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/ColourText.h"
#include "common/xml/XmlDocument.h"
#include "common/xml/XmlNodeFunctions.h"
#include "platform/AtomicSaveQt.h"
#include "platform/RegularFile.h"

namespace {

// Definition files are a few kilobytes; anything this large is not one.
constexpr qint64 kMaxDefinitionBytes = 16 * 1024 * 1024;
const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QString kProperties = QStringLiteral("PROPERTIES");
const QString kColours = QStringLiteral("COLOURS");
const QString kColour = QStringLiteral("COLOUR");
const QString kFore = QStringLiteral("HEXFORE");
const QString kBack = QStringLiteral("HEXBACK");
const QString kEolFilled = QStringLiteral("EOLFILLED");

// The attribute values a style gives its element, in the order missing ones are appended.
std::vector<std::pair<QString, QString>> AttributeValues(const CLexerStyle& style) {
    return {{kFore, common::ColourToText(style.foreground)},
            {kBack, common::ColourToText(style.background)},
            {kEolFilled, style.eolFilled ? QStringLiteral("True") : QStringLiteral("False")}};
}

// With duplicate names the first style wins. The pointer refers into the caller's span, so it is
// valid just as long as that storage.
const CLexerStyle* StyleNamed(std::span<const CLexerStyle> styles, const QString& name) {
    const auto it =
        std::find_if(styles.begin(), styles.end(), [&name](const CLexerStyle& s) { return s.name == name; });
    return it == styles.end() ? nullptr : &*it;
}

// A COLOUR start tag: text[start] is its '<', text[end - 1] its '>'.
struct ColourTag {
    qsizetype start;
    qsizetype end;
    QString name;
};

// The COLOUR tags of PROPERTIES/COLOURS in document order; nullopt when the text is not well formed
// XML, declares a DTD (as the loader, which refuses those) or names another encoding than UTF-8.
std::optional<std::vector<ColourTag>> FindColourTags(const QString& text) {
    QXmlStreamReader reader(text);
    // The open elements from the root down to the current one, without a COLOUR that is being read
    // as a match.
    QStringList path;
    std::vector<ColourTag> tags;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD) return std::nullopt;
        if (token == QXmlStreamReader::StartDocument) {
            const QString encoding = reader.documentEncoding().toString();
            // A declaration without an encoding passes, since XML then defaults to UTF-8.
            if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                return std::nullopt;
        } else if (token == QXmlStreamReader::EndElement) {
            // The end tag of a matched COLOUR does not arrive here, because readElementText
            // consumes it. Such an element was not added to the path either, so the two stay in
            // step.
            path.removeLast();
        } else if (token == QXmlStreamReader::StartElement) {
            const QString name = reader.name().toString();
            // The whole path is compared, so PROPERTIES must be the root element; a COLOUR
            // anywhere else is treated as an ordinary element.
            if (name != kColour || path != QStringList{kProperties, kColours}) {
                path.append(name);
                continue;
            }
            // No '<' may stand inside a start tag, so the last one before its end opens it.
            const qsizetype end = reader.characterOffset();
            const qsizetype start = text.lastIndexOf(u'<', end - 1);
            // This moves the reader on to the end tag, so the offset of the start tag has to be
            // taken before it. If it fails, the reader keeps the error, and the check after the
            // loop rejects the text.
            const QString elementText = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            // The offsets are used only if the text there has the expected form. A prefixed tag
            // such as x:COLOUR has the local name COLOUR but fails this test, and the file then
            // goes through the node tree.
            if (start < 0 || !QStringView(text).sliced(start).startsWith(u'<' + kColour) ||
                text[end - 1] != u'>')
                return std::nullopt;
            tags.push_back({start, end, elementText});
        }
    }
    if (reader.hasError()) return std::nullopt;
    return tags;
}

struct Attribute {
    // The value range is half open and leaves out the quotes, so replacing it keeps whichever
    // quote character the file uses.
    QString name;
    qsizetype valueStart;
    qsizetype valueEnd;
};

bool IsXmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The attributes of a start tag, and where the text after the last one begins.
std::vector<Attribute> ParseAttributes(const QString& text, const ColourTag& tag, qsizetype& afterLast) {
    // For a tag at offset 0 reading COLOUR STYLE="5", scanning starts at 7, the name begins at 8,
    // the value is 15 to 16 and afterLast becomes 17. Without attributes afterLast stays at 7,
    // just after the element name.
    std::vector<Attribute> attributes;
    qsizetype i = tag.start + 1 + kColour.size();
    afterLast = i;
    while (i < tag.end) {
        while (i < tag.end && IsXmlSpace(text[i])) ++i;
        if (i >= tag.end || text[i] == u'/' || text[i] == u'>') break;
        const qsizetype nameStart = i;
        while (i < tag.end && text[i] != u'=' && !IsXmlSpace(text[i])) ++i;
        const QString name = text.sliced(nameStart, i - nameStart);
        while (i < tag.end && text[i] != u'"' && text[i] != u'\'') ++i;
        if (i >= tag.end) break;
        // The closing quote must be the same character as the opening one, so a value in double
        // quotes may contain an apostrophe.
        const qsizetype valueEnd = text.indexOf(text[i], i + 1);
        if (valueEnd < 0 || valueEnd >= tag.end) break;
        attributes.push_back({name, i + 1, valueEnd});
        i = afterLast = valueEnd + 1;
    }
    return attributes;
}

struct Edit {
    // Offsets refer to the text before any edit; a length of 0 makes the edit a plain insertion.
    qsizetype position;
    qsizetype length;
    QString text;
};

void AddTagEdits(const QString& text, const ColourTag& tag, const CLexerStyle& style,
                 std::vector<Edit>& edits) {
    qsizetype afterLast = 0;
    const std::vector<Attribute> attributes = ParseAttributes(text, tag, afterLast);
    QString appended;
    for (const auto& [name, value] : AttributeValues(style)) {
        const auto it = std::find_if(attributes.begin(), attributes.end(),
                                     [&name](const Attribute& a) { return a.name == name; });
        if (it == attributes.end())
            appended += QStringLiteral(" %1=\"%2\"").arg(name, value);
        else
            edits.push_back({it->valueStart, it->valueEnd - it->valueStart, value});
    }
    // Missing attributes are collected into one insertion, which keeps their order and gives each
    // a leading blank. It stands directly after the last closing quote, ahead of any blank or
    // slash that ends the tag.
    if (!appended.isEmpty()) edits.push_back({afterLast, 0, appended});
}

// The text with the colours put in; nullopt when it cannot be edited in place.
std::optional<QString> RewriteColours(const QString& text, std::span<const CLexerStyle> styles) {
    const auto tags = FindColourTags(text);
    if (!tags) return std::nullopt;
    std::vector<Edit> edits;
    for (const ColourTag& tag : *tags) {
        if (const CLexerStyle* style = StyleNamed(styles, tag.name)) AddTagEdits(text, tag, *style, edits);
    }
    // Edits are applied from the end of the text backwards, so one that changes the length cannot
    // shift those still to come: an edit at 40 leaves the offset 15 correct.
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.position > b.position; });
    QString result = text;
    for (const Edit& edit : edits) result.replace(edit.position, edit.length, edit.text);
    return result;
}

void SetAttribute(const CXmlDocument& doc, const XmlNodePtr& element, const QString& name,
                  const QString& value) {
    if (XmlNodePtr existing = GetNodeAttribute(element, name)) {
        SetNodeValue(existing, value);
        return;
    }
    XmlNodePtr attribute = doc.CreateAttribute(name);
    SetNodeValue(attribute, value);
    SetNodeAttribute(element, attribute);
}

// A file in another encoding is rewritten through the node tree, which writes UTF-8.
ColourSaveResult SaveThroughDocument(const QString& path, std::span<const CLexerStyle> styles) {
    CXmlDocument doc;
    if (!doc.Load(path)) return {false, false, doc.GetLastError()};
    const std::unique_ptr<CXmlNodeList> elements =
        doc.SelectNodes(kProperties + u'/' + kColours + u'/' + kColour);
    while (XmlNodePtr element = elements->NextNode()) {
        const CLexerStyle* style = StyleNamed(styles, GetNodeText(element));
        // An element that no style names keeps its attributes as they are.
        if (!style) continue;
        for (const auto& [name, value] : AttributeValues(*style)) SetAttribute(doc, element, name, value);
    }
    if (!doc.Save()) return {false, false, doc.GetLastError()};
    // This way does not compare with the old content, so written is true even if the colours were
    // the same.
    return {true, true, {}};
}

std::optional<QByteArray> ReadDefinition(const QString& path, QString& error) {
    const std::string name = QFile::encodeName(path).toStdString();
    const platform::RegularFile opened = platform::OpenRegularFile(name.c_str());
    if (!opened.ok()) {
        error = QString::fromLocal8Bit(platform::RegularFileErrorText(opened).c_str());
        return std::nullopt;
    }
    QFile file;
    // Once open succeeds, the QFile owns the descriptor and closes it on every return below. If
    // open fails, it has not taken it over, so it is closed by hand.
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        error = file.errorString();
        return std::nullopt;
    }
    // The size is tested before anything is read into memory; a file of exactly 16777216 bytes
    // still passes.
    if (opened.size > kMaxDefinitionBytes) {
        error = QStringLiteral("The file is too large for a lexer definition");
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

ColourSaveResult SaveLexerColours(const QString& path, std::span<const CLexerStyle> styles) {
    QString error;
    const std::optional<QByteArray> bytes = ReadDefinition(path, error);
    if (!bytes) return {false, false, error};
    // The byte order mark is taken off and put back by hand. The decoder would drop it, and the
    // output would then be 3 bytes shorter than the file even with equal colours.
    const bool bom = bytes->startsWith(kUtf8Bom);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(QByteArrayView(*bytes).sliced(bom ? kUtf8Bom.size() : 0));
    // Invalid bytes decode to replacement characters, and writing those back would destroy the
    // originals, so a decoding error rules out editing in place.
    const std::optional<QString> rewritten = decoder.hasError() ? std::nullopt : RewriteColours(text, styles);
    if (!rewritten) return SaveThroughDocument(path, styles);

    const QByteArray output = (bom ? kUtf8Bom : QByteArray()) + rewritten->toUtf8();
    if (output == *bytes) return {true, false, {}};
    QString failure;
    if (!platform::SaveFileAtomically(path, output, &failure)) return {false, false, failure};
    return {true, true, {}};
}
