#pragma once
// A look at the raw text before the XML reader sees it. The reader compares each attribute of a
// start tag with every one before it, so one tag with tens of thousands of attributes takes minutes;
// such a tag is refused here, at a cost of one pass over the text.
#include <QByteArray>
#include <QString>
#include <QStringView>

// The first start tag that has more than maxAttributes attributes, as a message naming its line and
// element; empty when there is none or maxAttributes is 0. The bytes may be in UTF-8, an 8-bit
// character set or UTF-16 (with or without its byte-order mark).
QString FindCrowdedStartTag(const QByteArray& bytes, int maxAttributes);
QString FindCrowdedStartTag(QStringView text, int maxAttributes);
