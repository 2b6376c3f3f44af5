#pragma once
// The view of a compare document: a one-line header that names the two files over the
// "CompareWin" window that shows their listing. It owns the listing file of its comparison.
#include "compareui/ListingFile.h"
#include "compareui/MFCCompare.h"
#include "framework/View.h"

#include <QRect>
#include <QString>
#include <memory>

class CCompareView : public CView {
    Q_OBJECT
public:
    CCompareView();
    ~CCompareView() override;

    // Creates the comparison window; false when it cannot be made, and the view is then not
    // created either.
    bool Create();

    // Compares the two files into a new listing file and shows it; the listing shown before (and
    // its file) is replaced once the window has loaded the new one.
    void CompareFiles(const QString& first, const QString& second);

    const QString& GetHeaderText() const { return m_strHeader; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    QRect GetFirstNameRect() const { return m_rcFirstName; }
    QRect GetSecondNameRect() const { return m_rcSecondName; }
    CMFCCompare& GetCompareWindow() { return m_wndCompare; }
    // The file the shown listing lives in; empty before the first comparison.
    QByteArray GetListingPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnDraw(QPainter& painter);
    void LayOutHeader(const QFontMetrics& metrics);
    void PlaceCompareWindow();
    void AddCommands();

    CMFCCompare m_wndCompare;
    std::unique_ptr<compareui::CListingFile> m_listing;
    QString m_strFirstName;
    QString m_strSecondName;
    QString m_strHeader;
    int m_nHeaderHeight = 0;
    int m_nTextX = 0;
    bool m_bLayout = true;  // the header must be laid out again
    QRect m_rcFirstName;
    QRect m_rcSecondName;
};
