// Stands in for libduoscan.so where that library is not part of the build: registers "CompareWin".
#include "platform/WindowClassRegistry.h"

#include <QWidget>

namespace {

struct Registration {
    Registration() {
        platform::RegisterWindowClass("CompareWin", [](QWidget* p) { return new QWidget(p); });
    }
    ~Registration() { platform::UnregisterWindowClass("CompareWin"); }
};

const Registration registration;

}  // namespace
