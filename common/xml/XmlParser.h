#pragma once
// Reads XML text into a node tree. A document that declares a DTD is refused, so no entity can be
// declared, expanded without bound or fetched from outside; only the predefined entities and
// character references are read. No validation.
#include <QString>

#include "common/xml/XmlNode.h"

class QXmlStreamReader;

// Appends the reader's document to the empty document node. False, with a message naming the line
// and column, for input that is not well formed or declares a DTD.
bool ParseXmlDocument(QXmlStreamReader& reader, const XmlNodePtr& document, QString* error);
