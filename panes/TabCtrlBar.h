#pragma once
// A docking bar holding windows as tabs; its caption is the label of the active tab. Above the
// tabs' windows it keeps a strip area in which a derived bar shows a strip for the active window.
#include <QDockWidget>
#include <QIcon>
#include <vector>

class QTabWidget;
class QVBoxLayout;

class CTabCtrlBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CTabCtrlBar(const QString& caption, QWidget* parent = nullptr);

    // Adds the window as a tab at the index (clamped) with an image of the tab images (-1: none);
    // returns the tab's index.
    int AddView(const QString& label, QWidget* window, int index, int image);
    void RemoveView(QWidget* window);
    void RemoveAllTabs();
    void SetActiveView(int index);
    // Activates the first tab whose window is of the class; false when there is none.
    bool SetActiveView(const QMetaObject& windowClass);
    QWidget* GetActiveView() const;
    QString GetTabLabel(QWidget* window) const;
    void SetTabImages(std::vector<QIcon> images);
    QTabWidget* GetTabCtrl() const { return m_pTabCtrl; }

protected:
    // The selected tab changed: the caption follows it.
    virtual void OnSelChange();
    // The strip area, empty until a derived bar fills it.
    QWidget* GetStripArea() const { return m_pStripArea; }

private:
    QTabWidget* m_pTabCtrl;
    QWidget* m_pStripArea;
    std::vector<QIcon> m_tabImages;
};
