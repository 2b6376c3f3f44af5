#pragma once
// Reads XML text into a node tree. A document that declares a DTD is refused, so no entity can be
// declared, expanded without bound or fetched from outside; only the predefined entities and
// character references are read. No validation.
#include <QString>

#include "common/xml/XmlNode.h"

class QXmlStreamReader;

// No file of ours gives an element more than a few attributes; a start tag with very many would
// keep the reader busy for minutes.
inline constexpr int kMaxXmlAttributes = 256;

// Bounds on what one document may hold, so a hostile file is refused before it fills memory or
// blocks the program; 0 means no bound.
struct XmlLimits {
    int maxDepth = 0;                       // elements nested in each other
    qint64 maxNodes = 0;                    // elements, attributes, text, comments and instructions together
    int maxAttributes = kMaxXmlAttributes;  // attributes of one element
};

// Appends the reader's document to the empty document node. False, with a message naming the line
// and column, for input that is not well formed, declares a DTD or goes beyond the limits. The
// attribute bound holds here only after the reader has read the tag: callers look at the text
// first (FindCrowdedStartTag).
bool ParseXmlDocument(QXmlStreamReader& reader, const XmlNodePtr& document, QString* error,
                      const XmlLimits& limits = {});
