#include "compareui/CompareFrame.h"
