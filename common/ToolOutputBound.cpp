#include "common/ToolOutputBound.h"

#include <algorithm>

namespace tooloutput {

namespace {

// A cut goes to the next line start when there is one this near; otherwise to a character start.
constexpr qint64 kLineSearch = 64 * 1024;

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The first line start at or after from, else the first character start; bytes[0] is the byte
// before the cut when there is one (from >= 1).
qint64 CutPoint(const QByteArray& bytes, qint64 from) {
    if (from <= 0) return 0;
    const qsizetype lineEnd = bytes.indexOf('\n', from - 1);
    if (lineEnd >= 0 && lineEnd + 1 - from <= kLineSearch) return lineEnd + 1;
    qint64 cut = from;
    while (cut < bytes.size() && IsContinuationByte(bytes[cut])) ++cut;
    return cut;
}

}  // namespace

const QByteArray& TruncatedLine() {
    static const QByteArray line("[output truncated]\n");
    return line;
}

bool AppendBounded(CToolOutputSpan& span, QByteArray text) {
    const qint64 length = span.Length();
    if (length + text.size() <= TOOL_OUTPUT_LIMIT) {
        span.Append(text);
        return false;
    }
    const QByteArray& marker = TruncatedLine();
    const qint64 markerLength = span.Bytes(0, marker.size()) == marker ? marker.size() : 0;
    const qint64 kept = length - markerLength;
    const qint64 excess = kept + text.size() - TOOL_OUTPUT_KEEP;
    if (excess >= kept) {
        // Nothing of the old output stays, and the oldest part of the new goes too.
        text.remove(0, CutPoint(text, excess - kept));
        span.ReplaceHead(length, marker);
    } else {
        const qint64 from = markerLength + excess;
        const QByteArray window = span.Bytes(from - 1, std::min(kLineSearch + 1, length - from + 1));
        span.ReplaceHead(from - 1 + CutPoint(window, 1), marker);
    }
    span.Append(text);
    return true;
}

}  // namespace tooloutput
