#pragma once
// A bare main frame that carries the program's menus and accelerator table, so that commands reach
// the documents as menu items and keys do, without the rest of the program's main window.
#include <QKeySequence>
#include <QList>
#include <memory>
#include <utility>

#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"

namespace testsupport {

inline std::unique_ptr<CMDIFrameWnd> MakeCommandFrame(CWinApp& app) {
    auto main = std::make_unique<CMDIFrameWnd>(res::IDR_MAINFRAME);
    app.m_pMainWnd = main.get();
    main->SetMenuFactory(res::BuildMenuBar);
    QList<std::pair<QKeySequence, framework::UINT>> keys;
    for (const res::Accelerator& a : res::AcceleratorTable()) keys.append({a.keys, a.id});
    main->SetAccelerators(keys);
    main->ShowMenuSet(res::IDR_MAINFRAME);
    return main;
}

}  // namespace testsupport
