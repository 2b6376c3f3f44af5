// The framework handles some commands of the command table by ids of its own, since it may not see
// the table; the two definitions must name the same numbers.
#include "framework/StandardIds.h"
#include "resources/CommandIds.h"

static_assert(framework::ID_FILE_NEW == res::ID_FILE_NEW);
static_assert(framework::ID_FILE_CLOSE == res::ID_FILE_CLOSE);
static_assert(framework::ID_FILE_SAVE == res::ID_FILE_SAVE);
static_assert(framework::ID_FILE_SAVE_AS == res::ID_FILE_SAVE_AS);
static_assert(framework::ID_FILE_MRU_FILE1 == res::ID_FILE_MRU_FILE1);
static_assert(framework::ID_APP_EXIT == res::ID_APP_EXIT);
static_assert(framework::ID_WINDOW_ARRANGE == res::ID_WINDOW_ARRANGE);
static_assert(framework::ID_WINDOW_CASCADE == res::ID_WINDOW_CASCADE);
static_assert(framework::ID_WINDOW_TILE_HORZ == res::ID_WINDOW_TILE_HORZ);
