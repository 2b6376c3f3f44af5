#pragma once
// The editor settings record is the text views' own.
#include "text/document/ViewSettings.h"
