// Configure > Editor Properties: the options sheet "Document Properties" on its first page.
#include "app/EditorOptionsHost.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "options/PropertiesSheet.h"
#include "resources/CommandIds.h"

bool CMainFrame::AddOptionsCommands() {
    AddCommand(res::ID_EDITOR_PROPERTIES, [this] {
        CEditorOptionsHost host(*this);
        CPropertiesSheet sheet(QStringLiteral("Document Properties"), this, 0, host);
        RunModalDialog(sheet);
    });
    return true;
}
