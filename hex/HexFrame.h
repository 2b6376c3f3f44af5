#pragma once
// The child frame of a hex document: one view, shown maximised while it is the topmost document
// frame.
#include "framework/ChildFrame.h"

class CHexFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    void setVisible(bool visible) override;

private:
    bool IsTopmostChild() const;

    bool m_bMaximising = false;
};
