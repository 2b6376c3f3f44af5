#pragma once
// How much of one run's output a receiver keeps: at most TOOL_OUTPUT_LIMIT bytes. When more comes,
// the oldest output goes (down to about TOOL_OUTPUT_KEEP bytes, so that the cut is rare) and one
// "[output truncated]" line at the top of what is kept says so. The "Tool Results" view and a
// document that receives a tool's output both keep their output through here.
#include <QByteArray>
#include <QtGlobal>

// The run's output as its receiver holds it: a stretch of text that ends where new output goes.
class CToolOutputSpan {
public:
    virtual ~CToolOutputSpan() = default;
    virtual qint64 Length() const = 0;
    // Up to length bytes from offset on.
    virtual QByteArray Bytes(qint64 offset, qint64 length) const = 0;
    // Replaces the first length bytes of the stretch by text.
    virtual void ReplaceHead(qint64 length, const QByteArray& text) = 0;
    virtual void Append(const QByteArray& text) = 0;
};

namespace tooloutput {

inline constexpr qint64 TOOL_OUTPUT_LIMIT = qint64{64} * 1024 * 1024;
inline constexpr qint64 TOOL_OUTPUT_KEEP = qint64{48} * 1024 * 1024;

// "[output truncated]" and a line end.
const QByteArray& TruncatedLine();

// Adds text at the end of the span, first dropping the oldest output when the whole would pass
// the limit. True when output was dropped.
bool AppendBounded(CToolOutputSpan& span, QByteArray text);

}  // namespace tooloutput
