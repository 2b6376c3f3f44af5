#pragma once
// The page geometry of one print job: the print font and its line height, the margins in device
// units, the body left between header and footer, and the position at which each page starts. The
// editing component lays out and draws the text; this class counts the pages once and then draws
// any page, with its header line and its "Page %d" footer, from the stored start.
#include <QFont>
#include <QMargins>
#include <QRect>
#include <QString>
#include <vector>

#include "text/core/MFCScintilla.h"
#include "text/document/PrintHost.h"

class QPainter;

class CPrintLayout {
public:
    using Position = CMFCScintilla::Position;

    // Lays the text out on the painter's device (which must be active) for a page of pageRect and
    // counts the pages. False when the page leaves no room for text; nothing is kept then.
    bool BeginPrinting(QPainter& painter, const QRect& pageRect, const PrintOptions& options,
                       const QString& face, int pointSize, CMFCScintilla& editor);
    // Draws page (counted from 1) into drawRect: header line, body text and footer.
    void PrintPage(QPainter& painter, int page, const QRect& drawRect, const QString& header,
                   CMFCScintilla& editor);
    void EndPrinting();

    int GetPageCount() const { return m_pageCount; }
    // Where page (counted from 1) starts; -1 for a page not laid out.
    Position GetPageStart(int page) const;
    int GetLineHeight() const { return m_lineHeight; }
    int GetBandHeight() const { return m_bandHeight; }
    QMargins GetMargins() const { return m_margins; }
    // The part of drawRect that the text takes: inside the margins, below the header band and
    // above the footer band.
    QRect GetBodyRect(const QRect& drawRect) const;

    // The margins converted to device units for the given resolution.
    static QMargins DeviceMargins(const PrintOptions& options, int dpiX, int dpiY);

private:
    void DrawHeader(QPainter& painter, const QRect& body, const QString& header) const;
    void DrawFooter(QPainter& painter, const QRect& body, int page) const;

    PrintOptions m_options;
    QFont m_font;
    int m_lineHeight = 0;
    int m_bandHeight = 0;
    QMargins m_margins;
    Position m_endPosition = 0;
    // Entry i holds the position at which page i + 1 starts; it grows with the document, so long
    // documents print every page.
    std::vector<Position> m_pageStarts;
    int m_pageCount = 0;
};
